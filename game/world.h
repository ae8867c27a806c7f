// The world context: what the world's objects and the subsystems beside them
// reach, handed to them once instead of the whole game.
//
// Layers. `Game` sits on top: it owns the subsystems, this context and the
// main loop. Below it, the world's objects (fighters, bullets, grenades,
// blasts, presents) are given this context by reference at construction, or
// reach it through their owner (weapons), and reach through it the registry,
// the collision grid, the map and its camera, the crosshair, the sounds and
// the script events. The subsystems that serve them are wired the same way:
// event dispatch, the sender of input events, the crosshair and the bar get
// this context; the registry, the input poll and the speech box only the one
// or two siblings they use. None of them includes game.h.
//
// Ownership. The subsystems named here belong to `Game`; the context holds
// references to them. What it owns is the roster of fighters, which is a list
// of references too: the registry owns the fighters themselves. The roster
// is touched under the game lock; whether the player has control is a flag
// that the script thread sets and the dispatch reads.
#ifndef ZENDRIK_WORLD_H
#define ZENDRIK_WORLD_H

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Zendrik {

class AimSystem;
class BlockSystem;
class MapSystem;
class ObjectSystem;
class Player;
class ScriptSystem;
class SoundSystem;

// The main player's kills and headshots over the whole run, whichever fighter
// was the main player at the time: a mission's result outlives the heroes a
// fall or a new map replaces.
struct KillTally {
  int kills = 0;
  int headshots = 0;
};

class World {
 public:
  World(ObjectSystem& objects, BlockSystem& blocks, MapSystem& map, AimSystem& crosshair, SoundSystem& sounds,
        ScriptSystem& scripts);
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  ObjectSystem& getObjects() const { return objects; }
  BlockSystem& getBlocks() const { return blocks; }
  // The map's size and background, and the camera on it.
  MapSystem& getMap() const { return map; }
  AimSystem& getCrosshair() const { return crosshair; }
  SoundSystem& getSounds() const { return sounds; }
  // Queues a script event for the script thread; the game lock is held.
  void raise(const std::string& event, int id, int x, int y);

  // The map's size, which the map holds and the grid is cut to; a new size
  // discards the grid.
  void resizeMap(int width, int height);

  std::vector<Player*>& getPlayers() { return players; }
  const std::vector<Player*>& getPlayers() const { return players; }
  Player* getMainPlayer() const { return mainPlayer; }
  void setMainPlayer(Player* p) { mainPlayer = p; }
  // The first added whose player id is `id`; null when none is.
  Player* getPlayer(int id) const;
  // Registers `p` and lists it among the fighters.
  void addPlayer(Player* p);
  // Forgets every fighter and the main player, for a new map.
  void forgetPlayers();
  // True the first time it is asked after the roster was last emptied: a full
  // map's refusal is told once a map, not once a call of a script's loop.
  bool firstToldFull() { return !std::exchange(fullTold, true); }
  // Counts a kill made by `killer` in the tally when it is the main player.
  void creditKill(const Player& killer, bool headshot);
  KillTally getKillTally() const { return killTally; }

  // Whether keyboard and mouse drive the main player; the script thread
  // changes it, the dispatch of each event reads it.
  void lockControl();
  void unlockControl() { control = true; }
  bool canControl() const { return control; }

 private:
  ObjectSystem& objects;
  BlockSystem& blocks;
  MapSystem& map;
  AimSystem& crosshair;
  SoundSystem& sounds;
  ScriptSystem& scripts;
  std::vector<Player*> players;
  Player* mainPlayer = nullptr;
  bool fullTold = false;
  KillTally killTally;
  // Keyboard and mouse drive the main player from its creation, so that a level
  // whose script never hands control over is still playable.
  std::atomic<bool> control{true};
};

}  // namespace Zendrik

#endif
