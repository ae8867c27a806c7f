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

// The main player's kills and headshots over the whole run, whichever fighter
// was the main player at the time: a mission's result outlives the heroes a
// fall or a new map replaces.
struct KillTally {
  int kills = 0;
  int headshots = 0;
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
  Robot& getRobot() { return *robot; }
  // Creates the robot at its place, unless it exists; `start` does this before
  // the script thread starts, so that every built-in finds it.
  void createRobot();

  std::vector<Player*>& getPlayers() { return players; }
  Player* getMainPlayer() { return mainPlayer; }
  void setMainPlayer(Player* p) { mainPlayer = p; }
  Player* getPlayer(int id);
  void addPlayer(Player* p);
  bool loadMap(const char* file);
  // The part of a load that changes the world, from a map read beforehand
  // and its pieces' pictures; the game lock is held.
  bool applyMap(const MapFile& map, BitmapCache& pictures);
  // Counts a kill made by `killer` in the tally when it is the main player.
  void creditKill(const Player& killer, bool headshot);
  KillTally getKillTally() const { return killTally; }

  bool isRunning() const { return !end; }
  void endGame() { end = true; }
  void lockControl();
  void unlockControl() { control = true; }
  bool canControl() const { return control; }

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
  InputSystem inputSystem;
  MapSystem mapSystem;
  EventSystem eventSystem;
  ClientNetwork clientNetwork;
  ServerNetwork serverNetwork;
  ObjectSystem objectSystem;
  SoundSystem soundSystem;
  AISystem aiSystem;
  MenuSystem menuSystem;
  BlockSystem blockSystem;
  AimSystem aimSystem;
  ScriptSystem scriptSystem{*this};
  InfoBar infoBar;
  std::vector<Player*> players;
  Player* mainPlayer = nullptr;
  KillTally killTally;
  std::atomic<bool> end{false};
  long long frame = 0;
  long long frameLimit = -1;  // none
  unsigned seed = 0;
  Dialog dialog;
  Robot* robot = nullptr;
  // Keyboard and mouse drive the main player from its creation, so that a level
  // whose script never hands control over is still playable.
  std::atomic<bool> control{true};
};

extern Game* instance;

}  // namespace Zendrik

#endif
