// The map pieces: ground, platforms, crates, sandbags and walls, drawn in the
// fighters' palette of olive, steel and worn wood. Every solid piece is at
// least 20 pixels thick, so that a falling body at full speed lands on it
// instead of passing through, and every platform is wider than a walking
// computer fighter needs (its edge guard keeps one body width clear at one
// end and two at the other: more than 108 pixels for a 36-pixel fighter).
#include <allegro.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "assets.h"
#include "paint.h"

namespace {

const Colour earth{104, 76, 50};
const Colour earthDark{72, 52, 34};
const Colour grass{84, 128, 52};
const Colour grassLight{132, 176, 86};
const Colour steel{96, 102, 110};
const Colour steelEdge{170, 178, 188};
const Colour steelShadow{40, 44, 50};
const Colour wood{150, 108, 62};
const Colour woodDark{96, 66, 36};
const Colour concrete{132, 130, 122};
const Colour concreteDark{88, 86, 80};
const Colour hazard{226, 178, 40};
const Colour canvas{150, 136, 96};

// Speckles of a darker or lighter shade, the same in every build.
void speckle(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour base, int amount, unsigned seed, int count) {
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> px(x1, x2), py(y1, y2), shade(-amount, amount);
  for (int i = 0; i < count; ++i) {
    int x = px(engine), y = py(engine);
    rectfill(bmp, x, y, x + 1, y, lighter(base, shade(engine)).value());
  }
}

void rivetRow(BITMAP* bmp, int x1, int x2, int y, int pitch) {
  for (int x = x1; x <= x2; x += pitch) shadedDisc(bmp, x, y, 2, steelEdge);
}

// Earth under a strip of grass, with stones; 400 pixels wide so that it tiles.
BITMAP* ground() {
  const int w = 400, h = 80;
  BITMAP* bmp = create_bitmap(w, h);
  verticalGradient(bmp, 0, 0, w - 1, h - 1, earth, earthDark);
  speckle(bmp, 0, 14, w - 1, h - 1, earth, 30, 11, 700);
  std::mt19937 engine(7);
  std::uniform_int_distribution<int> px(0, w - 1), py(24, h - 8), size(2, 4);
  for (int i = 0; i < 14; ++i) shadedDisc(bmp, px(engine), py(engine), size(engine), {120, 112, 100});
  verticalGradient(bmp, 0, 0, w - 1, 11, grassLight, grass);
  // Blades of grass hang over the earth, in a pattern that repeats at the seam.
  for (int x = 0; x < w; x += 5) vline(bmp, x, 11, 12 + (x * 7 % 5), grass.value());
  hline(bmp, 0, 0, w - 1, lighter(grassLight, 40).value());
  return bmp;
}

// A steel girder walkway with a hazard-striped edge and rivets.
BITMAP* platform(int w) {
  const int h = 24;
  BITMAP* bmp = create_bitmap(w, h);
  verticalGradient(bmp, 0, 0, w - 1, h - 1, lighter(steel, 20), steelShadow);
  for (int x = -h; x < w; x += 16) polygonOf(bmp, {x, 4, x + 8, 4, x + 14, 9, x + 6, 9}, hazard);
  rectfill(bmp, 0, 0, w - 1, 3, steelEdge.value());
  hline(bmp, 0, 4, w - 1, steelShadow.value());
  hline(bmp, 0, 10, w - 1, steelShadow.value());
  rivetRow(bmp, 6, w - 6, 16, 20);
  bevel(bmp, 0, 0, w - 1, h - 1, steelEdge, steelShadow);
  return bmp;
}

// A wooden crate with a braced face and a stencilled mark.
BITMAP* crate(int size) {
  BITMAP* bmp = create_bitmap(size, size);
  verticalGradient(bmp, 0, 0, size - 1, size - 1, lighter(wood, 15), wood);
  for (int y = size / 4; y < size; y += size / 4) hline(bmp, 3, y, size - 4, woodDark.value());
  speckle(bmp, 3, 3, size - 4, size - 4, wood, 18, size, size * 3);
  int b = size / 8;
  rect(bmp, 0, 0, size - 1, size - 1, woodDark.value());
  rectfill(bmp, 1, 1, size - 2, b, lighter(wood, -25).value());
  rectfill(bmp, 1, size - 1 - b, size - 2, size - 2, lighter(wood, -25).value());
  rectfill(bmp, 1, 1, b, size - 2, lighter(wood, -25).value());
  rectfill(bmp, size - 1 - b, 1, size - 2, size - 2, lighter(wood, -25).value());
  polygonOf(bmp, {b, size - 1 - 2 * b, b, size - 1 - b, 2 * b, size - 1 - b, size - 1 - b, 2 * b, size - 1 - b, b,
                  size - 1 - 2 * b},
            lighter(wood, -15));
  circle(bmp, size / 2, size / 2, size / 6, woodDark.value());
  for (int corner : {2, size - 3}) {
    putpixel(bmp, corner, 2, steelEdge.value());
    putpixel(bmp, corner, size - 3, steelEdge.value());
  }
  return bmp;
}

// A low wall of sandbags, the usual cover on a firing line.
BITMAP* sandbags() {
  const int w = 84, h = 32;
  BITMAP* bmp = transparentBitmap(w, h);
  rectfill(bmp, 2, 8, w - 3, h - 1, lighter(canvas, -50).value());
  const int bagW = 26, bagH = 12;
  for (int row = 0; row < 3; ++row) {
    int y = h - bagH / 2 - 1 - row * 10;
    int offset = row % 2 == 0 ? 0 : bagW / 2;
    for (int x = 2 + offset + bagW / 2; x + bagW / 2 <= w - 2; x += bagW) {
      ellipsefill(bmp, x, y, bagW / 2, bagH / 2, lighter(canvas, -10 * row - 20).value());
      ellipsefill(bmp, x - 2, y - 2, bagW / 2 - 3, bagH / 2 - 3, lighter(canvas, 10 - 10 * row).value());
      ellipse(bmp, x, y, bagW / 2, bagH / 2, lighter(canvas, -70).value());
      vline(bmp, x - bagW / 2 + 4, y - 2, y + 2, lighter(canvas, -60).value());  // the tied end
    }
  }
  return bmp;
}

// A concrete wall with a steel cap; the map's ends and the tall cover.
BITMAP* wall(int h) {
  const int w = 32;
  BITMAP* bmp = create_bitmap(w, h);
  horizontalGradient(bmp, 0, 0, w - 1, h - 1, lighter(concrete, 18), concreteDark);
  speckle(bmp, 2, 8, w - 3, h - 1, concrete, 16, h, h * 2);
  for (int y = 48; y < h; y += 48) {
    hline(bmp, 0, y, w - 1, lighter(concreteDark, -20).value());
    hline(bmp, 0, y + 1, w - 1, lighter(concrete, 30).value());
  }
  rectfill(bmp, 0, 0, w - 1, 7, steel.value());
  hline(bmp, 0, 0, w - 1, steelEdge.value());
  hline(bmp, 0, 7, w - 1, steelShadow.value());
  rivetRow(bmp, 6, w - 6, 4, 10);
  vline(bmp, 0, 8, h - 1, lighter(concrete, 40).value());
  vline(bmp, w - 1, 8, h - 1, lighter(concreteDark, -30).value());
  return bmp;
}

// ---------------------------------------------------------------- the back layer
// What lies beyond the fight: a sky, a far range and a near one, each paler and
// closer to the sky's colour the further off it stands. Every picture tiles at
// its width, so that a map repeats it along its length; the ranges stand on
// the horizon, the ground's top at y 520, and reach a little below it.

constexpr int skyWidth = 400;
constexpr int skyHeight = 520;
constexpr int rangeWidth = 800;  // the screen's width: one tile never shows its own seam twice
constexpr float pi = 3.14159265f;

struct Palette {
  Colour zenith, horizon, far, near;
};
const Palette dusk{{66, 52, 104}, {240, 156, 96}, {168, 100, 112}, {96, 62, 78}};
const Palette night{{12, 16, 38}, {66, 78, 116}, {42, 50, 82}, {24, 28, 48}};
const Palette day{{64, 116, 196}, {184, 214, 236}, {128, 158, 188}, {86, 124, 100}};

BITMAP* sky(const Palette& palette, int stars) {
  BITMAP* bmp = create_bitmap(skyWidth, skyHeight);
  verticalGradient(bmp, 0, 0, skyWidth - 1, skyHeight - 1, palette.zenith, palette.horizon);
  scatter(bmp, 0, 0, skyWidth - 1, skyHeight / 2, {236, 236, 255}, palette.zenith, 5, stars);
  return bmp;
}

// A waveform of whole periods across the tile, so that its ends meet.
struct Wave {
  int periods;
  float height, phase;
};

// A range whose top follows the waves above `base` pixels from its bottom;
// peaked ranges fold each wave into a ridge line. Fading from `colour` toward
// `haze` at its foot, as distant land sinks into the air above the horizon.
BITMAP* range(int h, int base, std::initializer_list<Wave> waves, bool peaked, Colour colour, Colour haze) {
  BITMAP* bmp = transparentBitmap(rangeWidth, h);
  for (int x = 0; x < rangeWidth; ++x) {
    float top = static_cast<float>(base);
    for (const Wave& wave : waves) {
      // A folded wave repeats every half turn, a plain one every whole turn.
      float turn = (peaked ? pi : 2 * pi) * wave.periods * x / rangeWidth + wave.phase;
      top += wave.height * (peaked ? 1.f - std::fabs(std::sin(turn)) : 0.5f + 0.5f * std::sin(turn));
    }
    int y1 = h - 1 - static_cast<int>(top);
    for (int y = std::max(y1, 0); y < h; ++y)
      putpixel(bmp, x, y, mix(colour, haze, 0.45f * float(y - y1) / float(h - y1)).value());
    putpixel(bmp, x, y1, lighter(colour, 18).value());
  }
  return bmp;
}

// Pines along the near hills' crest, in the hills' own colour.
void pines(BITMAP* bmp, Colour colour, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> px(8, rangeWidth - 9), size(8, 16);
  for (int i = 0; i < 14; ++i) {
    int x = px(engine), s = size(engine);
    int y = 0;
    while (y < bmp->h - 1 && getpixel(bmp, x, y) == bitmap_mask_color(bmp)) ++y;
    polygonOf(bmp, {x - s / 2, y + 2, x + s / 2, y + 2, x, y - 2 * s}, colour);
  }
}

BITMAP* duskMountains() {
  return range(190, 40, {{3, 70, 0.4f}, {7, 34, 1.3f}, {13, 14, 0.2f}}, true, dusk.far, dusk.horizon);
}
BITMAP* duskHills() {
  BITMAP* bmp = range(120, 22, {{2, 36, 0.f}, {5, 18, 2.1f}, {11, 6, 0.7f}}, false, dusk.near, dusk.far);
  pines(bmp, dusk.near, 3);
  return bmp;
}
BITMAP* dayMountains() {
  return range(200, 50, {{2, 80, 1.1f}, {5, 40, 0.3f}, {17, 10, 0.9f}}, true, day.far, day.horizon);
}
BITMAP* dayHills() {
  BITMAP* bmp = range(110, 24, {{3, 30, 0.5f}, {7, 14, 1.7f}}, false, day.near, day.far);
  pines(bmp, day.near, 9);
  return bmp;
}

// Blocks of buildings standing on the tile's bottom, with lit windows; the
// last one ends at the tile's edge, so that the row goes on in the next tile.
BITMAP* skyline(int h, int lowest, int highest, Colour colour, Colour lit, float litShare, unsigned seed) {
  BITMAP* bmp = transparentBitmap(rangeWidth, h);
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> width(34, 96), height(lowest, highest);
  std::uniform_real_distribution<float> chance(0.f, 1.f);
  for (int x = 0; x < rangeWidth;) {
    int w = std::min(width(engine), rangeWidth - x), top = h - height(engine);
    rectfill(bmp, x, top, x + w - 2, h - 1, colour.value());
    hline(bmp, x, top, x + w - 2, lighter(colour, 14).value());
    if (chance(engine) < 0.3f) vline(bmp, x + w / 3, top - 18, top, colour.value());  // an aerial
    for (int wy = top + 6; wy < h - 8; wy += 9)
      for (int wx = x + 5; wx < x + w - 7; wx += 8)
        if (chance(engine) < litShare) rectfill(bmp, wx, wy, wx + 2, wy + 3, mix(lit, colour, chance(engine) * 0.5f).value());
    x += w;
  }
  return bmp;
}

BITMAP* nightCity() { return skyline(200, 60, 180, night.far, {214, 196, 130}, 0.12f, 21); }
BITMAP* nightDocks() {
  BITMAP* bmp = skyline(110, 30, 80, night.near, {236, 170, 90}, 0.05f, 22);
  // A crane over the sheds, the yard's landmark.
  const int x = 520, top = 0;
  rectfill(bmp, x, top + 10, x + 5, bmp->h - 1, night.near.value());
  rectfill(bmp, x - 120, top + 10, x + 60, top + 14, night.near.value());
  for (int i = x - 116; i < x + 56; i += 12) line(bmp, i, top + 14, i + 6, top + 10, night.near.value());
  vline(bmp, x - 90, top + 15, top + 46, night.near.value());
  rectfill(bmp, x - 96, top + 46, x - 84, top + 54, night.near.value());
  return bmp;
}

// A low sun, and a moon: each placed once on its map, behind the far range.
BITMAP* heavenlyBody(int radius, Colour light, Colour shade, bool craters) {
  BITMAP* bmp = transparentBitmap(2 * radius + 1, 2 * radius + 1);
  for (int r = radius; r > 0; --r) circlefill(bmp, radius, radius, r, mix(light, shade, float(r) / radius * 0.6f).value());
  if (craters)
    for (auto [cx, cy, cr] : std::vector<std::array<int, 3>>{{-8, -6, 5}, {7, 4, 4}, {-2, 10, 3}})
      circlefill(bmp, radius + cx, radius + cy, cr, mix(light, shade, 0.7f).value());
  return bmp;
}

// The mission's name for the title card.
BITMAP* title() { return lettering("OUTPOST ZENDRIK", 5, {255, 226, 132}, {226, 112, 40}, {36, 22, 26}); }

}  // namespace

bool writePieces(const std::string& root) {
  return saveImages(root + "/image/object/", {
      {"ground.bmp", ground},
      {"platform.bmp", [] { return platform(160); }},
      {"platform-long.bmp", [] { return platform(320); }},
      {"crate.bmp", [] { return crate(48); }},
      {"crate-small.bmp", [] { return crate(32); }},
      {"sandbags.bmp", sandbags},
      {"wall.bmp", [] { return wall(240); }},
      {"wall-low.bmp", [] { return wall(96); }},
      {"sky-dusk.bmp", [] { return sky(dusk, 0); }},
      {"sky-night.bmp", [] { return sky(night, 90); }},
      {"sky-day.bmp", [] { return sky(day, 0); }},
      {"mountains-dusk.bmp", duskMountains},
      {"hills-dusk.bmp", duskHills},
      {"mountains-day.bmp", dayMountains},
      {"hills-day.bmp", dayHills},
      {"city-night.bmp", nightCity},
      {"docks-night.bmp", nightDocks},
      {"sun.bmp", [] { return heavenlyBody(44, {255, 236, 170}, {246, 160, 84}, false); }},
      {"moon.bmp", [] { return heavenlyBody(22, {236, 236, 222}, {168, 172, 180}, true); }},
      {"title.bmp", title},
  });
}
