#include "weapon.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "player.h"

namespace Zendrik {

namespace {
constexpr float fullTurnRadians = 6.2831852f;
constexpr int quarterTurn = 64;  // angle units
constexpr int halfTurn = 128;
constexpr int fullTurn = 256;

// What the library's rotate_sprite and rotate_sprite_v_flip draw: the picture
// turned about its centre, its top-left corner at (left, top). Their inline
// versions shift the corner left by 16 bits, which is undefined for a negative
// one, as a fighter's weapon has left of or above the view; here it is multiplied.
void drawTurned(BITMAP* dest, BITMAP* picture, int left, int top, int angle, bool flipped) {
  constexpr fixed one = 0x10000;
  dest->vtable->pivot_scaled_sprite_flip(dest, picture, left * one + picture->w * one / 2,
                                         top * one + picture->h * one / 2, picture->w * one / 2,
                                         picture->h * one / 2, itofix(angle), one, flipped);
}
}  // namespace

Weapon::Weapon(Player* owner, const std::string& name) : owner(owner) {
  std::string file = "image/role/" + owner->getRole() + "/" + name + ".bmp";
  loadImage(file.c_str());
}

Weapon::Weapon(Player* owner, const std::string& name, int clip, int pace, int reloadTicks) : Weapon(owner, name) {
  bulletsPerClip = clip;
  fireInterval = pace;
  reloadTime = reloadTicks;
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

void Weapon::addBullets(int v) {
  long long reserve = static_cast<long long>(bulletBackup) + v;
  bulletBackup = static_cast<int>(std::clamp<long long>(reserve, 0, INT_MAX - bulletCurrent));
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

Vector Weapon::launchVelocity(int srcX, int srcY, int destX, int destY, float speed) {
  float dx = static_cast<float>(destX) - static_cast<float>(srcX);
  float dy = static_cast<float>(destY) - static_cast<float>(srcY);
  if (dy == 0) return Vector(dx > 0 ? speed : -speed, 0);
  if (dx == 0) return Vector(0, dy > 0 ? speed : -speed);
  float slope = dy / dx;
  float vx = std::sqrt(speed * speed / (slope * slope + 1));
  if (dx < 0) vx = -vx;
  return Vector(vx, vx * slope);
}

Weapon::MapPoint Weapon::muzzlePoint(int fireX, int fireY) const {
  int cx = owner->getCentralX();
  int cy = owner->getCentralY();
  Vector reach(static_cast<float>(fireX) - static_cast<float>(cx), static_cast<float>(fireY) - static_cast<float>(cy));
  reach.normalize();
  reach *= static_cast<float>(width / 2);
  return {static_cast<int>(static_cast<float>(cx) + reach.x), static_cast<int>(static_cast<float>(cy) + reach.y)};
}

// Turned about its centre, the picture stays within its half-diagonal of it.
bool Weapon::mayReach(const BITMAP* dest, int x, int y) const {
  long long reach = bitmap->w + bitmap->h;
  return x + reach >= 0 && y + reach >= 0 && x - reach <= dest->w && y - reach <= dest->h;
}

// Pointing into the left half, the picture is flipped so that it is not drawn
// upside down. Weapons that cannot reach the page are skipped: the library's
// fixed-point position would wrap a far-off one round onto it.
void Weapon::draw(BITMAP* dest, int x, int y) {
  if (bitmap == nullptr || !mayReach(dest, x, y)) return;
  int left = x - width / 2;
  int top = y - height / 2;
  bool pointsLeft = angle > quarterTurn && angle < fullTurn - quarterTurn;
  drawTurned(dest, bitmap.get(), left, top, angle, pointsLeft);
}

}  // namespace Zendrik
