// The heads-up bar's images and the robot. The bar draws its pieces at fixed
// screen positions (bars at x 128, rows 52 and 70; weapon icon at 275, 15;
// ammunition from 392), so the backdrop is laid out around those places.
#include <cmath>

#include "assets.h"
#include "paint.h"

namespace {

const Colour steelLight{150, 160, 176};
const Colour steelDark{22, 24, 30};
const Colour plateTop{58, 64, 76};
const Colour plateBottom{20, 22, 28};
const Colour label{196, 204, 214};
const Colour amber{255, 190, 60};

constexpr int barWidth = 128;
constexpr int barHeight = 12;

void trough(BITMAP* bmp, int x1, int y1, int x2, int y2) {
  rectfill(bmp, x1, y1, x2, y2, makecol(8, 9, 12));
  bevel(bmp, x1 - 1, y1 - 1, x2 + 1, y2 + 1, steelDark, steelLight);
}

void rivet(BITMAP* bmp, int x, int y) { shadedDisc(bmp, x, y, 3, {110, 118, 130}); }

BITMAP* backdrop() {
  const int w = 648, h = 92;
  BITMAP* bmp = transparentBitmap(w, h);
  // An angled plate: the cut corner keeps it from reading as a plain box.
  polygonOf(bmp, {0, 0, w - 1, 0, w - 1, h - 25, w - 25, h - 1, 0, h - 1}, plateBottom);
  for (int y = 0; y < h; ++y) {
    Colour c = mix(plateTop, plateBottom, float(y) / (h - 1));
    int right = y < h - 25 ? w - 1 : w - 1 - (y - (h - 25));
    hline(bmp, 0, y, right, c.value());
  }
  hline(bmp, 0, 0, w - 1, steelLight.value());
  hline(bmp, 0, 1, w - 1, lighter(plateTop, 30).value());
  line(bmp, w - 1, h - 25, w - 25, h - 1, steelLight.value());
  hline(bmp, 0, h - 1, w - 25, steelDark.value());
  // A thin amber stripe under the title, the bar's one warm accent.
  hline(bmp, 12, 22, 250, amber.value());
  textout_ex(bmp, font, "ZENDRIK", 14, 10, amber.value(), -1);
  textout_ex(bmp, font, "FIELD UNIT", 80, 10, label.value(), -1);
  textout_ex(bmp, font, "HEALTH", 16, 54, label.value(), -1);
  textout_ex(bmp, font, "ARMOUR", 16, 72, label.value(), -1);
  trough(bmp, 127, 51, 127 + barWidth + 1, 52 + barHeight);
  trough(bmp, 127, 69, 127 + barWidth + 1, 70 + barHeight);
  // Weapon bay and ammunition bay, set apart by engraved separators.
  for (int x : {266, 384}) {
    vline(bmp, x, 8, h - 10, steelDark.value());
    vline(bmp, x + 1, 8, h - 10, lighter(plateTop, 25).value());
  }
  trough(bmp, 272, 12, 378, 50);
  textout_ex(bmp, font, "WEAPON", 300, 60, label.value(), -1);
  textout_ex(bmp, font, "AMMO", 430, 30, label.value(), -1);
  for (int x : {6, w - 8}) rivet(bmp, x, 6);
  rivet(bmp, 6, h - 7);
  return bmp;
}

BITMAP* meter(Colour dark, Colour bright) {
  BITMAP* bmp = create_bitmap(barWidth, barHeight);
  for (int y = 0; y < barHeight; ++y) {
    // Brightest just above the middle, like a lit glass tube.
    float shine = 1.f - std::abs(y - barHeight * 0.35f) / barHeight;
    horizontalGradient(bmp, 0, y, barWidth - 1, y, mix(dark, bright, shine * 0.6f), mix(dark, bright, shine));
  }
  hline(bmp, 0, 1, barWidth - 1, lighter(bright, 60).value());
  for (int x = 7; x < barWidth; x += 8) vline(bmp, x, 0, barHeight - 1, lighter(dark, -30).value());
  return bmp;
}

BITMAP* rifleIcon() {
  BITMAP* bmp = transparentBitmap(100, 32);
  const Colour metal{70, 76, 86}, edge{160, 170, 185}, grip{48, 40, 34};
  polygonOf(bmp, {2, 9, 22, 11, 22, 20, 6, 24, 2, 22}, grip);               // stock
  rectfill(bmp, 22, 9, 70, 18, metal.value());                              // receiver
  rectfill(bmp, 70, 11, 97, 14, metal.value());                             // barrel
  rectfill(bmp, 90, 9, 93, 11, metal.value());                              // front sight
  rectfill(bmp, 36, 4, 58, 8, lighter(metal, -20).value());                 // rail and sight
  polygonOf(bmp, {46, 18, 56, 18, 60, 30, 50, 30}, lighter(metal, -25));    // magazine
  polygonOf(bmp, {28, 18, 35, 18, 33, 27, 27, 27}, grip);                   // pistol grip
  hline(bmp, 22, 9, 70, edge.value());
  hline(bmp, 70, 11, 97, edge.value());
  hline(bmp, 36, 4, 58, edge.value());
  return bmp;
}

BITMAP* pistolIcon() {
  BITMAP* bmp = transparentBitmap(56, 34);
  const Colour metal{78, 82, 92}, edge{175, 182, 196}, grip{58, 44, 36};
  rectfill(bmp, 8, 6, 52, 15, metal.value());                 // slide
  polygonOf(bmp, {12, 15, 26, 15, 24, 32, 10, 32}, grip);     // grip
  circle(bmp, 29, 18, 4, metal.value());                      // trigger guard
  hline(bmp, 8, 6, 52, edge.value());
  for (int x = 12; x < 22; x += 3) vline(bmp, x, 8, 13, lighter(metal, -30).value());  // serrations
  return bmp;
}

BITMAP* grenadeIcon() {
  BITMAP* bmp = transparentBitmap(34, 36);
  shadedDisc(bmp, 16, 21, 12, {70, 96, 52});
  for (int y = 14; y <= 28; y += 7) hline(bmp, 6, y, 26, makecol(40, 56, 30));
  for (int x = 11; x <= 21; x += 5) vline(bmp, x, 10, 32, makecol(40, 56, 30));
  rectfill(bmp, 12, 5, 20, 10, makecol(120, 124, 132));       // fuse head
  polygonOf(bmp, {20, 6, 30, 9, 29, 12, 20, 9}, {150, 154, 162});  // lever
  circle(bmp, 9, 6, 3, makecol(200, 200, 210));               // pin ring
  return bmp;
}

BITMAP* bulletIcon() {
  BITMAP* bmp = transparentBitmap(6, 16);
  verticalGradient(bmp, 1, 6, 4, 15, {230, 180, 80}, {150, 100, 30});
  polygonOf(bmp, {1, 6, 4, 6, 3, 1, 2, 1}, {200, 110, 60});
  vline(bmp, 1, 6, 15, makecol(255, 225, 140));
  return bmp;
}

BITMAP* robot() {
  const int w = 64, h = 96;
  BITMAP* bmp = transparentBitmap(w, h);
  const Colour shell{200, 206, 214}, joint{70, 76, 88}, visor{40, 220, 255};
  vline(bmp, 32, 2, 12, joint.value());                       // antenna
  shadedDisc(bmp, 32, 3, 3, {255, 80, 60});
  shadedDisc(bmp, 32, 26, 16, shell);                         // head
  rectfill(bmp, 19, 22, 45, 31, makecol(16, 20, 28));         // visor glass
  horizontalGradient(bmp, 21, 25, 43, 28, lighter(visor, -80), visor);
  rectfill(bmp, 28, 42, 36, 47, joint.value());               // neck
  polygonOf(bmp, {14, 48, 50, 48, 46, 78, 18, 78}, lighter(shell, -20));  // torso
  verticalGradient(bmp, 20, 52, 44, 74, shell, lighter(shell, -60));
  rectfill(bmp, 27, 58, 37, 64, makecol(20, 24, 32));         // chest light
  rectfill(bmp, 29, 60, 35, 62, amber.value());
  shadedDisc(bmp, 10, 54, 6, shell);                          // shoulders
  shadedDisc(bmp, 54, 54, 6, shell);
  // A hover jet instead of legs: a flame that fades into the background.
  polygonOf(bmp, {24, 78, 40, 78, 36, 84, 28, 84}, joint);
  polygonOf(bmp, {28, 84, 36, 84, 32, 95}, {255, 160, 40});
  polygonOf(bmp, {30, 84, 34, 84, 32, 90}, {255, 240, 160});
  return bmp;
}

}  // namespace

bool writeGuiImages(const std::string& root) {
  return saveImages(root + "/image/gui/", {
      {"back.bmp", backdrop},
      {"blood.bmp", [] { return meter({90, 0, 8}, {255, 60, 50}); }},
      {"defend.bmp", [] { return meter({0, 30, 90}, {70, 170, 255}); }},
      {"gun.bmp", rifleIcon},
      {"pistol.bmp", pistolIcon},
      {"grenade.bmp", grenadeIcon},
      {"bullet.bmp", bulletIcon},
      {"ib.bmp", robot},
  });
}
