#include "infobar.h"

#include <cstdlib>

#include "game.h"

namespace Zendrik {

namespace {
void destroyIfAny(BITMAP* bitmap) {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
}
}  // namespace

InfoBar::~InfoBar() {
  for (BITMAP* image : {blood, defend, gun, pistol, bullet, back, grenade, bar}) destroyIfAny(image);
}

void InfoBar::initialize() {
  bloodValue = defendValue = equipment = bulletCount = 0;
  back = load_bitmap("./image/gui/back.bmp", nullptr);
  defend = load_bitmap("./image/gui/defend.bmp", nullptr);
  blood = load_bitmap("./image/gui/blood.bmp", nullptr);
  gun = load_bitmap("./image/gui/gun.bmp", nullptr);
  pistol = load_bitmap("./image/gui/pistol.bmp", nullptr);
  grenade = load_bitmap("./image/gui/grenade.bmp", nullptr);
  bullet = load_bitmap("./image/gui/bullet.bmp", nullptr);
  for (BITMAP* image : {back, defend, blood, gun, pistol, grenade, bullet}) {
    if (image == nullptr) {
      allegro_message("Missing gui picture files.");
      std::exit(1);
    }
  }
  MapSystem& camera = Game::getInstance().getMapSystem();
  bar = create_bitmap(camera.getClientWidth(), camera.getClientHeight());
  visible = false;
}

void InfoBar::draw(BITMAP*) {
  if (!visible) return;
}

}  // namespace Zendrik
