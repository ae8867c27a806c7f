#ifndef ZENDRIK_EXPLOSION_H
#define ZENDRIK_EXPLOSION_H

#include "object.h"

namespace Zendrik {

class Player;
class World;

// A grenade's blast: a white disc that grows by 20 pixels a tick for ten ticks
// and wounds, once a tick, every fighter whose centre it covers, dead or alive,
// its thrower too. Kills are credited to the thrower. It takes part in no body
// contacts.
class Explosion : public Object {
 public:
  Explosion(World& world, Player* p, int x, int y);

  void draw(BITMAP* dest, int x, int y) override;
  void move() override;

  int getRadius() const { return radius; }

 private:
  bool covers(const Player& fighter) const;
  Vector awayFromCentre(const Player& fighter) const;

  World& world;
  int radius = 1;  // pixels
  Player* owner;
};

}  // namespace Zendrik

#endif
