#include "infobar.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bitmapcache.h"
#include "player.h"
#include "reporter.h"
#include "screen.h"
#include "soundsystem.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr int backdropAlpha = 200;  // of 255
constexpr int barsX = 128;          // screen pixels, like every place below
constexpr int healthY = 52;
constexpr int armourY = 70;
constexpr int reserveX = 392;
constexpr int reserveY = 30;
constexpr int clipY = 50;
constexpr int clipPitch = 8;  // icons wider than this overlap
constexpr int iconX = 275;
constexpr int iconY = 15;
constexpr int fullBar = 100;  // percent
}  // namespace

std::vector<InfoBar::PictureSlot> InfoBar::pictureSlots() {
  return {{&back, "./image/gui/back.bmp"},     {&defend, "./image/gui/defend.bmp"},   {&blood, "./image/gui/blood.bmp"},
          {&gun, "./image/gui/gun.bmp"},       {&pistol, "./image/gui/pistol.bmp"}, {&grenade, "./image/gui/grenade.bmp"},
          {&bullet, "./image/gui/bullet.bmp"}};
}

std::vector<std::string> InfoBar::pictureFiles() {
  std::vector<std::string> files;
  for (const PictureSlot& slot : pictureSlots()) files.push_back(slot.file);
  return files;
}

void InfoBar::decodeAhead() { ahead.decodeAhead(pictureFiles()); }

// The pictures are decoded side by side: the level's script waits for them.
void InfoBar::initialize() {
  bloodValue = defendValue = equipment = bulletCount = 0;
  BitmapCache pictures = std::exchange(ahead, BitmapCache());
  pictures.decodeBeside(pictureFiles());
  for (const PictureSlot& slot : pictureSlots()) {
    *slot.picture = pictures.load(slot.file);
    if (*slot.picture == nullptr) {
      report(MessageBox, "Missing gui picture files.");
      // The sounds may still be read beside the start: the exit must not
      // shut the library down under them.
      world.getSounds().awaitLoading();
      std::exit(1);
    }
  }
  visible = false;
}

void InfoBar::draw(BITMAP* dest) {
  if (!visible) return;
  const Player* shown = world.getMainPlayer();
  Weapon* weapon = shown != nullptr ? shown->getCurrentWeapon() : nullptr;
  if (shown != nullptr) copyValues(*shown, weapon);
  Screen::drawTranslucent(dest, back.get(), 0, 0, backdropAlpha);
  drawBar(dest, blood.get(), healthY, bloodValue);
  drawBar(dest, defend.get(), armourY, defendValue);
  if (weapon != nullptr) drawAmmunition(dest);
  if (BITMAP* icon = weaponIcon()) draw_sprite(dest, icon, iconX, iconY);
}

void InfoBar::copyValues(const Player& shown, const Weapon* weapon) {
  bloodValue = shown.getHealth();
  defendValue = shown.getDefend();
  equipment = shown.getEquipment();
  if (weapon == nullptr) return;
  bulletCount = weapon->getBulletCurrent();
  // The total includes the clip: 90 in total with 30 loaded leaves a reserve of 60.
  backupCount = weapon->getBulletTotal() - weapon->getBulletCurrent();
}

// Both bars take their size from the armour image. The value is clamped first,
// so that no health a script sets can overflow the product.
void InfoBar::drawBar(BITMAP* dest, BITMAP* image, int y, int value) {
  // Multiplying before dividing keeps the fraction: an armour image 160 pixels wide at value 75
  // gives 120. A value of 250 draws a full bar, a negative one nothing.
  int width = defend->w * std::clamp(value, 0, fullBar) / fullBar;
  blit(image, dest, 0, 0, barsX, y, width, defend->h);
}

void InfoBar::drawAmmunition(BITMAP* dest) {
  textprintf_ex(dest, font, reserveX, reserveY, makecol(255, 255, 255), -1, "%d", backupCount);
  for (int i = 0; i < bulletCount; ++i) draw_sprite(dest, bullet.get(), reserveX + clipPitch * i, clipY);
}

BITMAP* InfoBar::weaponIcon() const {
  switch (equipment) {
    case EquipPistol:
      return pistol.get();
    case EquipGun:
      return gun.get();
    case EquipGrenade:
      return grenade.get();
    default:
      return nullptr;
  }
}

}  // namespace Zendrik
