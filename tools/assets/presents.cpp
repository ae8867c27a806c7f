// The pick-up boxes' pictures: small field supplies in the fighters' palette,
// each readable at a glance by its shape and one bright mark.
#include <allegro.h>

#include <string>

#include "assets.h"
#include "paint.h"

namespace {

const Colour olive{92, 110, 52};
const Colour oliveDark{56, 68, 30};
const Colour brass{230, 180, 80};
const Colour brassDark{150, 100, 30};
const Colour outlineDark{24, 26, 22};
const Colour white{236, 236, 230};
const Colour red{200, 30, 30};
const Colour armourBlue{70, 130, 210};

// A lidded metal case lit from above, the body of most supplies.
void caseBody(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour base) {
  verticalGradient(bmp, x1, y1, x2, y2, lighter(base, 30), lighter(base, -25));
  hline(bmp, x1, y1 + 4, x2, lighter(base, -45).value());  // the lid's seam
  rect(bmp, x1, y1, x2, y2, outlineDark.value());
  hline(bmp, x1 + 1, y1 + 1, x2 - 1, lighter(base, 60).value());
}

void handle(BITMAP* bmp, int cx, int y, int half) {
  rectfill(bmp, cx - half, y - 3, cx + half, y - 2, outlineDark.value());
  vline(bmp, cx - half, y - 3, y, outlineDark.value());
  vline(bmp, cx + half, y - 3, y, outlineDark.value());
}

void cartridge(BITMAP* bmp, int x, int y) {
  verticalGradient(bmp, x, y + 4, x + 3, y + 11, brass, brassDark);
  polygonOf(bmp, {x, y + 4, x + 3, y + 4, x + 2, y, x + 1, y}, {200, 110, 60});
  vline(bmp, x, y + 4, y + 11, lighter(brass, 40).value());
}

// An olive ammunition can with a row of cartridges standing on its lid.
BITMAP* ammunition() {
  BITMAP* bmp = transparentBitmap(32, 26);
  for (int x = 5; x <= 23; x += 6) cartridge(bmp, x, 0);
  caseBody(bmp, 1, 10, 30, 25, olive);
  // A stencilled band: three cartridge marks on brass.
  rectfill(bmp, 7, 16, 24, 21, brass.value());
  rect(bmp, 7, 16, 24, 21, brassDark.value());
  for (int x = 10; x <= 20; x += 5) rectfill(bmp, x, 17, x + 1, 20, outlineDark.value());
  return bmp;
}

// A white medical case with a red cross.
BITMAP* medicalKit() {
  BITMAP* bmp = transparentBitmap(32, 26);
  handle(bmp, 16, 5, 5);
  caseBody(bmp, 1, 5, 30, 25, white);
  rectfill(bmp, 13, 9, 18, 23, red.value());
  rectfill(bmp, 9, 13, 22, 18, red.value());
  hline(bmp, 13, 9, 18, lighter(red, 50).value());
  return bmp;
}

// A blue-grey armour vest, the colour of the bar's armour meter.
BITMAP* armour() {
  BITMAP* bmp = transparentBitmap(30, 30);
  Colour plate = armourBlue;
  polygonOf(bmp, {4, 4, 10, 1, 13, 7, 17, 7, 20, 1, 26, 4, 27, 28, 3, 28}, lighter(plate, -40));
  polygonOf(bmp, {5, 5, 10, 2, 13, 8, 17, 8, 20, 2, 25, 5, 26, 27, 4, 27}, plate);
  verticalGradient(bmp, 7, 11, 22, 25, lighter(plate, 30), lighter(plate, -30));
  vline(bmp, 15, 9, 27, lighter(plate, -60).value());
  for (int y = 13; y <= 23; y += 5) hline(bmp, 7, y, 22, lighter(plate, -50).value());
  shadedDisc(bmp, 9, 10, 1, {200, 204, 210});
  shadedDisc(bmp, 21, 10, 1, {200, 204, 210});
  return bmp;
}

// An open crate with three grenades in it.
BITMAP* grenades() {
  BITMAP* bmp = transparentBitmap(34, 26);
  for (int i = 0; i < 3; ++i) {
    int cx = 8 + i * 9;
    shadedDisc(bmp, cx, 9, 4, olive);
    rectfill(bmp, cx - 1, 3, cx + 1, 5, makecol(150, 150, 140));
  }
  caseBody(bmp, 1, 12, 32, 25, {140, 100, 56});
  textout_ex(bmp, font, "HE", 9, 16, brass.value(), -1);
  return bmp;
}

// A rifle on a green cloth, for a weapon found in the field.
BITMAP* rifle() {
  BITMAP* bmp = transparentBitmap(48, 18);
  rectfill(bmp, 0, 10, 47, 17, oliveDark.value());
  hline(bmp, 0, 10, 47, olive.value());
  Colour metal{60, 62, 58};
  polygonOf(bmp, {2, 3, 12, 4, 12, 9, 4, 11}, {110, 72, 40});
  rectfill(bmp, 12, 3, 32, 8, metal.value());
  hline(bmp, 12, 3, 32, lighter(metal, 45).value());
  rectfill(bmp, 32, 5, 46, 6, lighter(metal, -30).value());
  polygonOf(bmp, {24, 8, 28, 8, 27, 13, 23, 13}, lighter(metal, -30));
  return bmp;
}

}  // namespace

bool writePresents(const std::string& root) {
  return saveImages(root + "/image/object/", {
      {"ammo.bmp", ammunition},
      {"medkit.bmp", medicalKit},
      {"armour.bmp", armour},
      {"grenades.bmp", grenades},
      {"rifle.bmp", rifle},
  });
}
