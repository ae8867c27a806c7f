#include "weapon.h"

#include <algorithm>
#include <cmath>

#include "player.h"

namespace Zendrik {

namespace {
constexpr float fullTurnRadians = 6.2831852f;
constexpr int quarterTurn = 64;  // angle units
constexpr int halfTurn = 128;
constexpr int fullTurn = 256;
}  // namespace

Weapon::Weapon(Player* owner, const std::string& name) : owner(owner) {
  std::string file = "image/role/" + owner->getRole() + "/" + name + ".bmp";
  loadImage(file.c_str());
}

// A target on the owner's centre gives no direction: the weapon keeps the one it had.
void Weapon::setTarget(int tx, int ty) {
  if (tx == 0) {
    if (ty > 0) angle = fullTurn - quarterTurn;
    if (ty < 0) angle = quarterTurn;
    return;
  }
  float slope = static_cast<float>(ty) / static_cast<float>(tx);
  int a = static_cast<int>(std::fabs(std::atan(slope) / fullTurnRadians * fullTurn));
  if (tx < 0)
    angle = ty >= 0 ? halfTurn + a : halfTurn - a;
  else
    angle = ty > 0 ? fullTurn - a : a;
}

void Weapon::reduceBullet() {
  if (bulletCurrent > 0) --bulletCurrent;
}

void Weapon::reload() {
  reloading = true;
  interval = reloadTime;
}

bool Weapon::fire(int, int) {
  if (bulletCurrent == 0) {
    if (bulletBackup > 0) reload();
    return false;
  }
  if (interval > 0) return false;
  reduceBullet();
  interval = fireInterval;
  if (bulletCurrent == 0 && bulletBackup > 0) reload();
  return true;
}

void Weapon::move() {
  if (interval > 0) {
    --interval;
    if (interval == 0 && reloading) finishReload();
  } else if (bulletCurrent == 0 && bulletBackup > 0 && !reloading) {
    reload();
  }
  Object::move();
}

// A full clip takes nothing, so a reload can never move bullets backwards.
void Weapon::finishReload() {
  reloading = false;
  int n = std::max(0, std::min(bulletBackup, bulletsPerClip - bulletCurrent));
  bulletCurrent += n;
  bulletBackup -= n;
}

// Pointing into the left half, the picture is flipped so that it is not drawn
// upside down.
void Weapon::draw(BITMAP* dest, int x, int y) {
  if (bitmap == nullptr) return;
  int left = x - width / 2;
  int top = y - height / 2;
  bool pointsLeft = angle > quarterTurn && angle < fullTurn - quarterTurn;
  if (pointsLeft)
    rotate_sprite_v_flip(dest, bitmap, left, top, itofix(angle));
  else
    rotate_sprite(dest, bitmap, left, top, itofix(angle));
}

}  // namespace Zendrik
