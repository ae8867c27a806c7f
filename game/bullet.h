#ifndef ZENDRIK_BULLET_H
#define ZENDRIK_BULLET_H

#include "object.h"

namespace Zendrik {

class Player;
class World;

// The trace of one rifle or pistol shot. Where it stops is settled when it is
// fired: at the first outline on the collision map between muzzle and aim point
// that is not in the shooter's colour, or else at the aim point. It flies there
// as a short white streak, leaves a spark and hits whichever other fighter
// occupies that point. It takes part in no body contacts.
class Bullet : public Object {
 public:
  Bullet(World& world, Player* p, int srcX, int srcY, int destX, int destY);

  // `x`, `y` are the camera's top-left corner in map pixels.
  void draw(BITMAP* dest, int x, int y) override;
  // One tick of flight; on the tick it passes its end point, the impact.
  void move() override;

  Player* getOwner() const { return owner; }
  int getDestX() const { return destX; }
  int getDestY() const { return destY; }

 private:
  void strike();
  Vector blowDirection() const;

  World& world;
  int destX;
  int destY;
  Player* owner;
  // The velocity it was fired with. The last tick's step is cut short to end
  // on the end point and may be cut to nothing; the blow then takes this way.
  Vector flight;
};

}  // namespace Zendrik

#endif
