#include "clientnetwork.h"

#include "eventsystem.h"
#include "lock.h"
#include "player.h"
#include "world.h"

namespace Zendrik {

namespace {
// The main player's id, or nothing when there is no main player.
bool readMainPlayerId(const World& world, int& id) {
  std::lock_guard<std::mutex> hold(gameLock);
  const Player* mainPlayer = world.getMainPlayer();
  if (mainPlayer != nullptr) id = mainPlayer->getPlayerId();
  return mainPlayer != nullptr;
}
}  // namespace

bool ClientNetwork::sendEvent(Event e) {
  int id = 0;
  if (!readMainPlayerId(world, id)) return false;
  e.player = id;
  events.addEvent(e);
  return true;
}

}  // namespace Zendrik
