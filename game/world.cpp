/*
 * Holds the steps that must touch several parts of the world together: a fighter goes into both
 * registry and roster, and a new size reaches both map and collision grid.
 */
#include "world.h"

#include "blocksystem.h"
#include "mapsystem.h"
#include "objectsystem.h"
#include "player.h"
#include "scriptsystem.h"

namespace Zendrik {

World::World(ObjectSystem& objects, BlockSystem& blocks, MapSystem& map, AimSystem& crosshair, SoundSystem& sounds,
             ScriptSystem& scripts)
    : objects(objects), blocks(blocks), map(map), crosshair(crosshair), sounds(sounds), scripts(scripts) {}

void World::raise(const std::string& event, int id, int x, int y) { scripts.raise(event, id, x, y); }

void World::resizeMap(int width, int height) {
  map.initialize(width, height);
  blocks.initialize(width, height);
}

Player* World::getPlayer(int id) const {
  for (Player* p : players)
    if (p->getPlayerId() == id) return p;
  return nullptr;
}

void World::addPlayer(Player* p) {
  objects.addObject(p);
  players.push_back(p);
}

// Deletes no fighter, since the roster only refers to them. The kill tally is left as it stands,
// so it carries over to the next map.
void World::forgetPlayers() {
  players.clear();
  mainPlayer = nullptr;
  fullTold = false;
}

void World::creditKill(const Player& killer, bool headshot) {
  if (&killer != mainPlayer) return;
  ++killTally.kills;
  if (headshot) ++killTally.headshots;
}

// There may be no main player, as after forgetPlayers; the flag is cleared all the same.
void World::lockControl() {
  control = false;
  if (mainPlayer != nullptr) mainPlayer->stopMoving();
}

}  // namespace Zendrik
