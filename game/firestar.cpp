/*
 * Each move widens the ring by one pixel and spends one tick; drawing subtracts the camera offset
 * from its position.
 */
#include "firestar.h"

namespace Zendrik {

namespace {
constexpr int lifetimeTicks = 10;
}  // namespace

FireStar::FireStar(int x, int y) {
  setX(x).setY(y);
  setLifetime(lifetimeTicks);
  show();
}

void FireStar::move() {
  ++radius;
  if (--lifetime < 1) die();
}

void FireStar::draw(BITMAP* dest, int x, int y) { circle(dest, getX() - x, getY() - y, radius, makecol(255, 255, 0)); }

}  // namespace Zendrik
