#include "presentbox.h"

#include "player.h"
#include "world.h"

namespace Zendrik {

PresentBox::PresentBox(World& world) : world(world) {
  addKind(kind);
  show();
}

// A box touched twice in its last frame is already dead and raises nothing
// more; a fallen main player picks nothing up, so that a handler cannot
// revive a corpse lying on a medical kit.
void PresentBox::handleCollision(int, Object* other) {
  Player* taker = world.getMainPlayer();
  if (isDead() || taker == nullptr || other != taker || !taker->isAlive()) return;
  world.raise("OnPresent", getId(), getX(), getY());
  taker->stopMoving();
  taker->stop();
  die();
}

}  // namespace Zendrik
