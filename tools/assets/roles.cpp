// The fighter roles: a sprite sheet with a walk cycle and a death for each,
// its description file, and the weapon pictures the fighter holds.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "assets.h"
#include "paint.h"

namespace {

constexpr int frameWidth = 36;   // pixels; every frame is as wide, so the box never jumps sideways
constexpr int frameHeight = 60;
constexpr int walkFrames = 8;
constexpr int deathFrames = 6;
constexpr int walkHold = 3;      // extra ticks each walk frame is held
constexpr int deathHold = 4;
// The boots reach two pixels below the foot, so their soles lie on the frame's
// last row: a fighter's feet are drawn on the floor his box rests on.
constexpr float ground = 57.5f;
constexpr float thighLength = 13, shinLength = 13, torsoLength = 17, headRadius = 5.5f;
constexpr float pi = 3.14159265f;

enum Headgear { Helmet, Shades, Bandana };

struct RoleLook {
  const char* name;
  Colour skin, hair, shirt, trousers, boots, headgear;
  Headgear kind;
  Colour metal;  // the weapons' body
};

const RoleLook roles[] = {
    {"soldier", {222, 176, 135}, {90, 60, 30}, {92, 110, 52}, {74, 88, 44}, {70, 48, 30}, {62, 76, 36}, Helmet,
     {60, 62, 58}},
    {"agent", {240, 200, 170}, {25, 22, 20}, {34, 34, 40}, {28, 28, 34}, {12, 12, 12}, {10, 10, 14}, Shades,
     {30, 30, 34}},
    {"raider", {140, 92, 60}, {20, 14, 10}, {178, 40, 36}, {52, 70, 120}, {96, 90, 84}, {210, 50, 40}, Bandana,
     {92, 80, 66}},
};

// Angles are from the vertical, positive toward the way the fighter faces.
struct Pose {
  float hipX;
  float lean;             // torso
  float thigh[2], shin[2];  // 0 is the far leg, 1 the near leg
  float upperArm[2], forearm[2];
};

struct Point {
  float x, y;
};

Point along(Point from, float angle, float length) {
  return {from.x + length * std::sin(angle), from.y + length * std::cos(angle)};
}

Point up(Point from, float angle, float length) {
  return {from.x + length * std::sin(angle), from.y - length * std::cos(angle)};
}

// The hip height that puts the lowest knee or foot on the ground.
float hipHeight(const Pose& p) {
  float reach = 0;
  for (int leg = 0; leg < 2; ++leg) {
    float knee = thighLength * std::cos(p.thigh[leg]);
    reach = std::max({reach, knee, knee + shinLength * std::cos(p.shin[leg])});
  }
  return ground - reach;
}

// A limb of some thickness with rounded joints.
void limb(BITMAP* bmp, int ox, int oy, Point a, Point b, float thickness, Colour c) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float length = std::max(0.001f, std::hypot(dx, dy));
  float nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
  int points[8] = {ox + int(std::lround(a.x + nx)), oy + int(std::lround(a.y + ny)),
                   ox + int(std::lround(b.x + nx)), oy + int(std::lround(b.y + ny)),
                   ox + int(std::lround(b.x - nx)), oy + int(std::lround(b.y - ny)),
                   ox + int(std::lround(a.x - nx)), oy + int(std::lround(a.y - ny))};
  polygon(bmp, 4, points, c.value());
  int r = std::max(1, int(thickness / 2));
  circlefill(bmp, ox + int(std::lround(a.x)), oy + int(std::lround(a.y)), r, c.value());
  circlefill(bmp, ox + int(std::lround(b.x)), oy + int(std::lround(b.y)), r, c.value());
}

void drawLeg(BITMAP* bmp, int ox, int oy, const RoleLook& look, Point hip, const Pose& p, int leg, int shade) {
  Point knee = along(hip, p.thigh[leg], thighLength);
  Point foot = along(knee, p.shin[leg], shinLength);
  limb(bmp, ox, oy, hip, knee, 6.5f, lighter(look.trousers, shade));
  limb(bmp, ox, oy, knee, foot, 5.5f, lighter(look.trousers, shade));
  // The boot points the way the shin's foot faces: forward, or backward when kneeling.
  float toe = std::cos(p.shin[leg]) > 0.2f ? 4.5f : -4.5f;
  limb(bmp, ox, oy, {foot.x - 1, foot.y - 1}, {foot.x + toe, foot.y - 0.5f}, 4, lighter(look.boots, shade));
}

void drawArm(BITMAP* bmp, int ox, int oy, const RoleLook& look, Point shoulder, const Pose& p, int arm, int shade) {
  Point elbow = along(shoulder, p.upperArm[arm], 8);
  Point hand = along(elbow, p.forearm[arm], 8);
  limb(bmp, ox, oy, shoulder, elbow, 4.5f, lighter(look.shirt, shade));
  limb(bmp, ox, oy, elbow, hand, 4, lighter(look.shirt, shade));
  circlefill(bmp, ox + int(std::lround(hand.x)), oy + int(std::lround(hand.y)), 2, lighter(look.skin, shade).value());
}

// Paints the part of a disc that `covers` selects, for hair and headgear.
template <typename Covers>
void capOver(BITMAP* bmp, int cx, int cy, int r, Colour c, Covers covers) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r && covers(x, y)) putpixel(bmp, cx + x, cy + y, c.value());
}

// The head faces right; the lean turns it only through where the eye sits.
void drawHead(BITMAP* bmp, int ox, int oy, const RoleLook& look, Point centre, float lean) {
  int cx = ox + int(std::lround(centre.x)), cy = oy + int(std::lround(centre.y));
  int r = int(headRadius);
  shadedDisc(bmp, cx, cy, r, look.skin);
  Point eye = up(centre, lean + 1.0f, 2.5f);
  int ex = ox + int(std::lround(eye.x)), ey = oy + int(std::lround(eye.y));
  switch (look.kind) {
    case Helmet:
      capOver(bmp, cx, cy, r + 1, look.headgear, [](int, int y) { return y <= -1; });
      hline(bmp, cx - r - 1, cy - 1, cx + r + 2, lighter(look.headgear, -30).value());
      putpixel(bmp, ex, ey, makecol(20, 20, 20));
      break;
    case Shades:
      capOver(bmp, cx, cy, r, look.hair, [](int x, int y) { return y <= -3 || (x <= -2 && y <= 2); });
      hline(bmp, cx - 1, ey, ex + 2, makecol(5, 5, 8));
      rectfill(bmp, ex - 1, ey, ex + 2, ey + 1, makecol(5, 5, 8));
      break;
    case Bandana:
      capOver(bmp, cx, cy, r, look.hair, [](int x, int y) { return x <= -3 && y <= 1; });
      capOver(bmp, cx, cy, r, look.headgear, [](int, int y) { return y <= -2; });
      // The knot's tails trail behind the head.
      limb(bmp, ox, oy, {centre.x - r, centre.y - 2}, {centre.x - r - 4, centre.y + 3}, 2, lighter(look.headgear, -25));
      putpixel(bmp, ex, ey, makecol(20, 12, 8));
      break;
  }
}

void drawTorso(BITMAP* bmp, int ox, int oy, const RoleLook& look, Point hip, Point shoulder, float lean) {
  limb(bmp, ox, oy, hip, shoulder, 10, look.shirt);
  if (look.kind != Shades) return;
  // A white shirt and a dark tie under the jacket, on the chest's front edge.
  Point front{std::cos(lean) * 3, std::sin(lean) * 3};
  Point collar = along(shoulder, -lean, 1.5f);
  Point chest = along(shoulder, -lean, 7);
  limb(bmp, ox, oy, {collar.x + front.x, collar.y + front.y}, {chest.x + front.x, chest.y + front.y}, 2.5f,
       {236, 236, 236});
  limb(bmp, ox, oy, {collar.x + front.x * 1.2f, collar.y + front.y * 1.2f},
       {chest.x + front.x * 1.2f, chest.y + front.y * 1.2f}, 1, {120, 20, 30});
}

void drawFighter(BITMAP* bmp, int ox, int oy, const RoleLook& look, const Pose& p) {
  Point hip{p.hipX, hipHeight(p)};
  Point shoulder = up(hip, p.lean, torsoLength);
  Point head = up(shoulder, p.lean, headRadius + 2);
  drawArm(bmp, ox, oy, look, shoulder, p, 0, -45);
  drawLeg(bmp, ox, oy, look, hip, p, 0, -40);
  drawTorso(bmp, ox, oy, look, hip, shoulder, p.lean);
  drawHead(bmp, ox, oy, look, head, p.lean);
  drawLeg(bmp, ox, oy, look, hip, p, 1, 0);
  drawArm(bmp, ox, oy, look, shoulder, p, 1, 0);
}

// Frame 0 is the standing pose: both legs straight and together.
Pose walkPose(int frame) {
  float phase = 2 * pi * frame / walkFrames;
  Pose p{};
  p.hipX = 16;
  p.lean = 0.06f * std::fabs(std::sin(phase));
  for (int leg = 0; leg < 2; ++leg) {
    float q = phase + leg * pi;
    p.thigh[leg] = 0.45f * std::sin(q);
    p.shin[leg] = p.thigh[leg] - 0.7f * std::max(0.f, std::sin(q));
  }
  // Both hands hold the weapon forward at the middle of the box.
  p.upperArm[0] = 0.15f;
  p.forearm[0] = 1.2f;
  p.upperArm[1] = 0.35f;
  p.forearm[1] = 1.0f;
  return p;
}

// Struck, the fighter reels back, sinks to its knees and folds forward.
Pose deathPose(int frame) {
  static const Pose poses[deathFrames] = {
      {17, -0.30f, {-0.15f, 0.20f}, {-0.15f, 0.20f}, {-1.9f, -1.6f}, {-2.3f, -2.0f}},
      {15, -0.15f, {0.40f, 0.65f}, {-0.35f, -0.20f}, {-1.4f, -1.1f}, {-0.8f, -0.5f}},
      {12, 0.25f, {1.25f, 1.40f}, {-1.55f, -1.60f}, {-0.2f, 0.3f}, {0.4f, 0.8f}},
      {8, 0.80f, {1.35f, 1.45f}, {-1.60f, -1.62f}, {0.6f, 0.9f}, {1.2f, 1.4f}},
      {5, 1.25f, {1.45f, 1.50f}, {-1.62f, -1.62f}, {1.2f, 1.5f}, {1.9f, 2.1f}},
      {5, 1.32f, {1.50f, 1.52f}, {-1.62f, -1.62f}, {1.4f, 1.6f}, {2.2f, 2.3f}},
  };
  return poses[frame];
}

void drawBloodPool(BITMAP* bmp, int ox, int oy) {
  ellipsefill(bmp, ox + 28, oy + 57, 7, 2, makecol(130, 0, 0));
  ellipsefill(bmp, ox + 27, oy + 57, 4, 1, makecol(170, 10, 10));
}

// Paints within one cell of the sheet only: a boot or a limb reaching past
// its frame would otherwise show in the neighbouring frame, as the walk
// cycle's boots once hung in the air above every fallen fighter.
template <typename Paint>
void paintFrame(BITMAP* sheet, int column, int row, Paint paint) {
  int ox = column * frameWidth, oy = row * frameHeight;
  set_clip_rect(sheet, ox, oy, ox + frameWidth - 1, oy + frameHeight - 1);
  paint(ox, oy);
  set_clip_rect(sheet, 0, 0, sheet->w - 1, sheet->h - 1);
}

// The first row of a cell with anything painted in it.
int paintedTop(BITMAP* sheet, int column, int row) {
  int ox = column * frameWidth, oy = row * frameHeight;
  for (int y = 0; y < frameHeight; ++y)
    for (int x = 0; x < frameWidth; ++x)
      if (getpixel(sheet, ox + x, oy + y) != bitmap_mask_color(sheet)) return y;
  return 0;
}

// Paints the sheet and gives the first painted row of each death frame.
bool writeSheet(const std::string& root, const RoleLook& look, const std::string& sheetPath,
                std::vector<int>& deathTops) {
  BITMAP* sheet = transparentBitmap(frameWidth * walkFrames, frameHeight * 2);
  for (int f = 0; f < walkFrames; ++f)
    paintFrame(sheet, f, 0, [&](int ox, int oy) { drawFighter(sheet, ox, oy, look, walkPose(f)); });
  for (int f = 0; f < deathFrames; ++f) {
    paintFrame(sheet, f, 1, [&](int ox, int oy) {
      if (f == deathFrames - 1) drawBloodPool(sheet, ox, oy);
      drawFighter(sheet, ox, oy, look, deathPose(f));
    });
    deathTops.push_back(paintedTop(sheet, f, 1));
  }
  bool saved = saveImage(root + "/" + sheetPath, sheet);
  destroy_bitmap(sheet);
  return saved;
}

// Each frame of the row from its top (0 for the whole cell) to the row's bottom.
void writeAction(std::ofstream& out, int index, int hold, bool loop, const std::string& sheet, int row,
                 const std::vector<int>& tops) {
  out << index << ' ' << hold << ' ' << (loop ? 1 : 0) << ' ' << sheet << ' ' << tops.size() << '\n';
  for (size_t f = 0; f < tops.size(); ++f)
    out << f * frameWidth << ' ' << row * frameHeight + tops[f] << ' ' << (f + 1) * frameWidth << ' '
        << (row + 1) * frameHeight << '\n';
}

// The walk frames are all as tall as the standing fighter. A death frame is
// as tall as what it shows: the box of a fallen fighter is then no taller
// than his body, and what lands on him lies on it, not in the air above it.
bool writeDescription(const std::string& root, const RoleLook& look, const std::string& sheetPath,
                      const std::vector<int>& deathTops) {
  std::string file = root + "/image/role/" + look.name + "/config.dat";
  std::ofstream out(file);
  out << "2\n";
  writeAction(out, 0, walkHold, true, sheetPath, 0, std::vector<int>(walkFrames, 0));
  writeAction(out, 3, deathHold, false, sheetPath, 1, deathTops);
  return static_cast<bool>(out);
}

// Weapons point right; the grip sits at the picture's centre, which is the
// point the fighter holds them by and the point they turn about.
BITMAP* drawRifle(Colour metal) {
  BITMAP* b = transparentBitmap(44, 14);
  Colour dark = lighter(metal, -30), light = lighter(metal, 45), wood = {110, 72, 40};
  polygonOf(b, {0, 3, 10, 4, 10, 9, 2, 11}, wood);                   // stock
  rectfill(b, 10, 3, 30, 8, metal.value());                         // receiver
  hline(b, 10, 3, 30, light.value());
  rectfill(b, 30, 5, 43, 6, dark.value());                          // barrel
  rectfill(b, 38, 3, 39, 4, dark.value());                          // front sight
  polygonOf(b, {22, 8, 26, 8, 25, 13, 21, 13}, dark);                // magazine
  polygonOf(b, {15, 8, 18, 8, 17, 12, 14, 12}, lighter(metal, -15));  // grip
  rectfill(b, 16, 1, 24, 2, dark.value());                          // carrying rail
  return b;
}

BITMAP* drawPistol(Colour metal) {
  BITMAP* b = transparentBitmap(22, 12);
  Colour light = lighter(metal, 50);
  rectfill(b, 8, 2, 21, 5, metal.value());
  hline(b, 8, 2, 21, light.value());
  polygonOf(b, {9, 5, 14, 5, 13, 11, 8, 11}, lighter(metal, -20));
  rectfill(b, 13, 6, 15, 7, lighter(metal, -35).value());
  return b;
}

BITMAP* drawGrenade() {
  BITMAP* b = transparentBitmap(14, 14);
  shadedDisc(b, 7, 8, 5, {78, 92, 48});
  for (int y = 5; y <= 11; y += 3) hline(b, 3, y, 11, makecol(52, 62, 30));
  rectfill(b, 5, 1, 9, 3, makecol(150, 150, 140));
  line(b, 9, 2, 12, 7, makecol(170, 170, 160));  // the lever
  circle(b, 4, 2, 1, makecol(190, 190, 60));     // the pin's ring
  return b;
}

bool writeWeapon(const std::string& path, BITMAP* picture) {
  bool saved = saveImage(path, picture);
  destroy_bitmap(picture);
  return saved;
}

bool writeRole(const std::string& root, const RoleLook& look) {
  std::string dir = "image/role/" + std::string(look.name);
  std::string sheetPath = dir + "/sheet.bmp";
  std::vector<int> deathTops;
  bool written = writeSheet(root, look, sheetPath, deathTops);
  written = writeDescription(root, look, sheetPath, deathTops) && written;
  written = writeWeapon(root + "/" + dir + "/gun.bmp", drawRifle(look.metal)) && written;
  written = writeWeapon(root + "/" + dir + "/pistol.bmp", drawPistol(look.metal)) && written;
  written = writeWeapon(root + "/" + dir + "/grenade.bmp", drawGrenade()) && written;
  return written;
}

}  // namespace

bool writeRoles(const std::string& root) {
  bool written = true;
  for (const RoleLook& look : roles) written = writeRole(root, look) && written;
  return written;
}
