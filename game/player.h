#ifndef ZENDRIK_PLAYER_H
#define ZENDRIK_PLAYER_H

#include "object.h"

namespace Zendrik {

// A fighter.
class Player : public Object {
 public:
  int getPlayerId() const { return playerId; }
  int getHealth() const { return health; }
  int getKills() const { return kills; }
  int getHeadshots() const { return headshots; }
  void stopMoving() {}

 private:
  int playerId = 0;
  int health = 100;
  int headshots = 0;
  int kills = 0;
};

}  // namespace Zendrik

#endif
