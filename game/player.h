#ifndef ZENDRIK_PLAYER_H
#define ZENDRIK_PLAYER_H

#include "realbody.h"

namespace Zendrik {

// A fighter.
class Player : public RealBody {
 public:
  int getPlayerId() const { return playerId; }
  int getHealth() const { return health; }
  int getKills() const { return kills; }
  int getHeadshots() const { return headshots; }
  // The team colour; the fighter's box is outlined in it on the collision map.
  int getColor() const { return color; }
  Player& setColor(int c);
  void stopMoving() {}

 private:
  int playerId = 0;
  int health = 100;
  int headshots = 0;
  int kills = 0;
  int color = 0;
};

}  // namespace Zendrik

#endif
