#include "clientnetwork.h"

#include "game.h"
#include "lock.h"
#include "player.h"

namespace Zendrik {

namespace {
// The main player's id, or nothing when there is no main player.
bool readMainPlayerId(Game& game, int& id) {
  std::lock_guard<std::mutex> hold(gameLock);
  Player* mainPlayer = game.getMainPlayer();
  if (mainPlayer != nullptr) id = mainPlayer->getPlayerId();
  return mainPlayer != nullptr;
}
}  // namespace

bool ClientNetwork::sendEvent(Event e) {
  Game& game = Game::getInstance();
  int id = 0;
  if (!readMainPlayerId(game, id)) return false;
  e.player = id;
  game.getEventSystem().addEvent(e);
  return true;
}

}  // namespace Zendrik
