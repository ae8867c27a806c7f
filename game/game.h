// The game: the top layer, which owns everything else and runs the main loop.
//
// Layers, from the top. `Game` owns the subsystems as value members, the world
// context (world.h) and the robot, and wires the subsystems to each other by
// reference as it constructs them. Below it, the world's objects and the
// subsystems that serve them reach only what they are given: the world
// context, or the one or two siblings they need. Nothing below includes this
// header; the script engine (vorbicscript.h) knows nothing of the game at all.
//
// The singleton. The constructor still publishes the one game, but only what
// stands beside it reaches it that way: the script's built-ins, which take it
// once, when they are registered. The entry point and the level runner hold
// the game they create.
//
// Threads. The main loop and the script thread take turns on the game's state
// under the game lock (lock.h); the script thread and its turns are described
// in scriptsystem.h. Messages of every layer go through one reporting
// function (reporter.h).
#ifndef ZENDRIK_GAME_H
#define ZENDRIK_GAME_H

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "aimsystem.h"
#include "aisystem.h"
#include "blocksystem.h"
#include "clientnetwork.h"
#include "dialog.h"
#include "eventsystem.h"
#include "infobar.h"
#include "inputsystem.h"
#include "mapsystem.h"
#include "menusystem.h"
#include "objectsystem.h"
#include "screen.h"
#include "scriptsystem.h"
#include "servernetwork.h"
#include "soundsystem.h"
#include "world.h"

namespace Zendrik {

class FrameClock;
class Player;
class Robot;

// What the status lines show, taken while the game lock is held.
struct FrameStatus {
  int objectCount = 0;
  bool hasMainPlayer = false;
  int health = 0;
  int kills = 0;
  int headshots = 0;
  int centralX = 0;
  int centralY = 0;
};

// The one game: owns every subsystem, opens the window and runs the main loop.
class Game {
 public:
  // For the level runner only: the library's SYSTEM_NONE driver, no window,
  // keyboard, mouse or timer, and the silent sound driver.
  struct WithoutDisplay {};

  Game();
  explicit Game(WithoutDisplay);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool start();
  // The runner's start: the script thread, running `script`, takes turns
  // with the frames the runner plays. Frames are drawn, on a memory page, only
  // when `drawn`: nobody sees them, and the game goes the same either way.
  bool startWithoutDisplay(const std::string& script, bool drawn);
  // The script's turn on the game time of the next frame (see ScriptSystem);
  // false when it outran `patience`.
  bool playTurn(std::chrono::milliseconds patience);
  // One pass of the main loop without its pacing: input with Escape and the
  // close button, the locked work, the status lines showing `fps`, and the
  // page flip.
  void playFrame(int fps);
  // The frames played so far, which is the number of the next.
  long long getFrame() const { return frame; }
  // A game played back stops after `frames` frames and the script's turn
  // after them, where its recording ended.
  void setFrameLimit(long long frames) { frameLimit = frames; }
  // The seed the random generator was last seeded with.
  unsigned getSeed() const { return seed; }
  void setSeed(unsigned s);
  // After the last frame: ends the script thread and deletes the robot.
  void finishLevel();
  static Game& getInstance();

  Screen& getScreen() { return screen; }
  InputSystem& getInputSystem() { return inputSystem; }
  MapSystem& getMapSystem() { return mapSystem; }
  EventSystem& getEventSystem() { return eventSystem; }
  ClientNetwork& getClientNetwork() { return clientNetwork; }
  ServerNetwork& getServerNetwork() { return serverNetwork; }
  ObjectSystem& getObjectSystem() { return objectSystem; }
  SoundSystem& getSoundSystem() { return soundSystem; }
  ScriptSystem& getScriptSystem() { return scriptSystem; }
  AISystem& getAISystem() { return aiSystem; }
  MenuSystem& getMenuSystem() { return menuSystem; }
  BlockSystem& getBlockSystem() { return blockSystem; }
  AimSystem& getAimSystem() { return aimSystem; }
  Dialog& getDialog() { return dialog; }
  InfoBar& getInfoBar() { return infoBar; }
  World& getWorld() { return world; }
  Robot& getRobot() { return *robot; }
  // Creates the robot at its place, unless it exists; `start` does this before
  // the script thread starts, so that every built-in finds it.
  void createRobot();

  std::vector<Player*>& getPlayers() { return world.getPlayers(); }
  Player* getMainPlayer() { return world.getMainPlayer(); }
  void setMainPlayer(Player* p) { world.setMainPlayer(p); }
  Player* getPlayer(int id) { return world.getPlayer(id); }
  void addPlayer(Player* p) { world.addPlayer(p); }
  bool loadMap(const char* file);
  // The part of a load that changes the world, from a map read beforehand
  // and its pieces' pictures; the game lock is held.
  bool applyMap(const MapFile& map, BitmapCache& pictures);
  KillTally getKillTally() const { return world.getKillTally(); }

  bool isRunning() const { return !end; }
  void endGame() { end = true; }
  void lockControl() { world.lockControl(); }
  void unlockControl() { world.unlockControl(); }
  bool canControl() const { return world.canControl(); }

  // The locked work of one frame: dispatch, movement, drawing of the world and
  // interface on `buffer` (none when it is null), removal of the dead and the
  // camera. Takes and releases the game lock itself.
  FrameStatus updateFrame(BITMAP* buffer);
  // The two status lines, drawn outside the lock.
  static void drawStatusLines(BITMAP* buffer, int fps, const FrameStatus& status);

 private:
  void publish();
  // What a level's script finds in place: the camera's size, the bar and the robot.
  void prepareLevel();
  void gameLoop();
  void awaitNextFrame(FrameClock& clock);
  void clearWorld();
  void buildWorld(const MapFile& map, BitmapCache& pictures);
  void advanceWorld();
  void drawWorld(BITMAP* buffer);
  void drawInterface(BITMAP* buffer);
  FrameStatus takeStatus();

  // Declared first, so destroyed last: every other member frees its bitmaps
  // and samples while the library is still up.
  struct LibraryShutdown {
    LibraryShutdown() = default;
    ~LibraryShutdown() { allegro_exit(); }
    LibraryShutdown(const LibraryShutdown&) = delete;
    LibraryShutdown& operator=(const LibraryShutdown&) = delete;
  } libraryShutdown;
  Screen screen;
  InputSystem inputSystem{clientNetwork};
  MapSystem mapSystem;
  EventSystem eventSystem{world, dialog};
  ClientNetwork clientNetwork{world, eventSystem};
  ServerNetwork serverNetwork;
  ObjectSystem objectSystem{blockSystem, mapSystem};
  SoundSystem soundSystem;
  AISystem aiSystem;
  MenuSystem menuSystem;
  BlockSystem blockSystem;
  AimSystem aimSystem{world, inputSystem};
  ScriptSystem scriptSystem{[this] { return isRunning(); }};
  InfoBar infoBar{world};
  // The fighters, the main player and whether the player drives it live here.
  World world{objectSystem, blockSystem, mapSystem, aimSystem, soundSystem, scriptSystem};
  std::atomic<bool> end{false};
  long long frame = 0;
  long long frameLimit = -1;  // none
  unsigned seed = 0;
  Dialog dialog{mapSystem};
  Robot* robot = nullptr;
};

extern Game* instance;

}  // namespace Zendrik

#endif
