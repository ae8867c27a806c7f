#include "explosion.h"

#include "player.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr int lifetimeTicks = 10;
constexpr int growth = 20;  // pixels per tick
}  // namespace

Explosion::Explosion(World& world, Player* p, int x, int y) : world(world), owner(p) {
  setX(x).setY(y);
  setLifetime(lifetimeTicks);
  show();
}

void Explosion::move() {
  for (Player* fighter : world.getPlayers())
    if (covers(*fighter))
      fighter->hitBy(owner, fighter->getCentralX(), fighter->getCentralY(), awayFromCentre(*fighter));
  radius += growth;
  if (--lifetime < 1) die();
}

// In 64 bits: a fighter that fell far off the map is tens of thousands of
// pixels away, and the square of that is beyond an int.
bool Explosion::covers(const Player& fighter) const {
  long long dx = static_cast<long long>(fighter.getCentralX()) - getX();
  long long dy = static_cast<long long>(fighter.getCentralY()) - getY();
  return dx * dx + dy * dy <= static_cast<long long>(radius) * radius;
}

// A fighter on the blast's centre gets no direction, and its drops just fall.
Vector Explosion::awayFromCentre(const Player& fighter) const {
  Vector away(static_cast<float>(fighter.getCentralX()) - static_cast<float>(getX()),
              static_cast<float>(fighter.getCentralY()) - static_cast<float>(getY()));
  away.normalize();
  return away;
}

void Explosion::draw(BITMAP* dest, int x, int y) {
  circlefill(dest, getX() - x, getY() - y, radius, makecol(255, 255, 255));
}

}  // namespace Zendrik
