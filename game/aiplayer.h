#ifndef ZENDRIK_AIPLAYER_H
#define ZENDRIK_AIPLAYER_H

#include <string>

#include "player.h"

namespace Zendrik {

// A fighter that decides for itself: every 20 ticks it rolls a seven-sided
// die to shoot at the main player, walk toward an end of the map, or wait, and
// it never walks off the end of what it stands on. The script may take it over
// (setControlMode); a new one decides for itself until then.
class AIPlayer final : public Player {
 public:
  static constexpr ObjectKind kind = ComputerFighterKind;

  AIPlayer(World& world, const std::string& name, const std::string& role);

  void move() override;
  // Turn the weapon toward the shot, or forward along the walk.
  void doFire() override;
  void doMoveLeft() override;
  void doMoveRight() override;

  bool isUnderControl() const { return underControl; }
  void setControlMode(bool c) { underControl = c; }
  int getWaitTime() const { return waitTime; }

 private:
  enum Choice { Wait, Shoot, Walk };

  static Choice roll();
  void decide(Object* board);
  void shootAtMainPlayer();
  void walkToAnEnd();
  void guardEdge(Object* board);
  bool nearEdgeOf(const Object* board) const;

  int waitTime;
  bool underControl = false;
};

}  // namespace Zendrik

#endif
