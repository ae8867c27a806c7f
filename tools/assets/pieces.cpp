// The map pieces: ground, platforms, crates, sandbags and walls, drawn in the
// fighters' palette of olive, steel and worn wood. Every solid piece is at
// least 20 pixels thick, so that a falling body at full speed lands on it
// instead of passing through, and every platform is wider than a walking
// computer fighter needs (its edge guard keeps one body width clear at one
// end and two at the other: more than 108 pixels for a 36-pixel fighter).
#include <allegro.h>

#include <random>
#include <string>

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
  });
}
