/*
 * Makes a drop of blood with a random size and throw, then ages it. The constructor draws
 * everything random once; after that the inherited movement carries the drop, and move ends it by
 * its age on the game clock.
 */
#include "blood.h"

#include <cstdlib>

#include "gameclock.h"
#include "player.h"

namespace Zendrik {

namespace {
constexpr int largestRadius = 5;     // pixels
constexpr int lifetimeSeconds = 60;  // game clock

// 0 to speed − 1 times the blow's component, reversed; 0 half of the time.
float throwComponent(float blow, int speed) {
  int strength = std::rand() % speed;
  int thrown = std::rand() % 2;
  // With a speed of 5 the strength is 0 to 4, so a blow of 0.5 gives a throw between -2 and 0.
  return blow * static_cast<float>(-strength) * static_cast<float>(thrown);
}
}  // namespace

Blood::Blood(int x, int y, const Vector& dir)
    : radius(std::rand() % largestRadius + 1), color(makecol(255, 0, 0)), born(GameClock::seconds()) {
  addKind(kind);
  setX(x).setY(y);
  setLifetime(lifetimeSeconds);
  float vx = throwComponent(dir.x, speed);
  float vy = throwComponent(dir.y, speed);
  velocity = Vector(vx, vy);
  show();
}

void Blood::move() {
  RealBody::move();
  if (GameClock::seconds() - born >= lifetime) die();
}

bool Blood::collide(Object* o) {
  if (kindCast<Player>(o) != nullptr) return false;
  return RealBody::collide(o);
}

void Blood::draw(BITMAP* dest, int x, int y) { circlefill(dest, getX() - x, getY() - y, radius, color); }

}  // namespace Zendrik
