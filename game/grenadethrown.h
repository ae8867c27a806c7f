#ifndef ZENDRIK_GRENADETHROWN_H
#define ZENDRIK_GRENADETHROWN_H

#include "realbody.h"

namespace Zendrik {

class Player;
class World;

// A grenade in flight: a body without size that leaves the hand toward the aim
// point, falls, bounces off the ground with a clink, passes through fighters of
// the thrower's colour and explodes when its fuse of whole game-clock seconds
// has burnt down.
class GrenadeThrown : public RealBody {
 public:
  static constexpr ObjectKind kind = ThrownGrenadeKind;

  GrenadeThrown(World& world, Player* p, int srcX, int srcY, int destX, int destY);

  void draw(BITMAP* dest, int x, int y) override;
  void move() override;
  bool collide(Object* o) override;
  void handleCollision(int side, Object* other) override;
  // Burns the fuse down: the grenade explodes on its next tick.
  virtual void bomb();

  // Fighters of the thrower's colour, the thrower among them, neither stop it
  // nor are pushed by it, whichever of the two moves into the other.
  bool passesThrough(const Object* o) const;
  Player* getOwner() const { return owner; }

 private:
  void explode();

  World& world;
  Player* owner;
  int born;               // game-clock second of the throw; the fuse is the inherited lifetime
  int hitSoundDelay = 0;  // ticks before the next clink may sound
};

}  // namespace Zendrik

#endif
