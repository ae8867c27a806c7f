#include "presentbox.h"

#include "game.h"
#include "player.h"

namespace Zendrik {

PresentBox::PresentBox() {
  addKind(kind);
  show();
}

// A box touched twice in its last frame is already dead and raises nothing
// more; a fallen main player picks nothing up, so that a handler cannot
// revive a corpse lying on a medical kit.
void PresentBox::handleCollision(int, Object* other) {
  Game& game = Game::getInstance();
  Player* taker = game.getMainPlayer();
  if (isDead() || taker == nullptr || other != taker || !taker->isAlive()) return;
  game.getScriptSystem().raise("OnPresent", getId(), getX(), getY());
  taker->stopMoving();
  taker->stop();
  die();
}

}  // namespace Zendrik
