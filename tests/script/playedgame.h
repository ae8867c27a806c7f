#ifndef ZENDRIK_TEST_PLAYEDGAME_H
#define ZENDRIK_TEST_PLAYEDGAME_H

#include <allegro.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace ZendrikTest {

// Game time, 60 frames a second: the automated player's waits and bounds.
using Frames = long long;
constexpr Frames framesPerSecond = 60;
constexpr Frames framesIn(std::chrono::milliseconds time) { return (time.count() * framesPerSecond + 999) / 1000; }

// A game as the player at it has it: a screen to look at, the keyboard and
// the mouse, the lines the game prints, and the time going by. In the window
// the player looks at screenshots, acts through xdotool and waits on the wall
// clock; without a window the frame he looks at is drawn on a page, his keys
// and mouse are the game's input source, and his waits are frames played. The
// player's decisions are the same either way.
class PlayedGame {
 public:
  using Picture = std::unique_ptr<BITMAP, void (*)(BITMAP*)>;

  PlayedGame() = default;
  virtual ~PlayedGame() = default;
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  // The screen as it is now, at least 800x600 with the game at its top-left
  // corner; empty when it cannot be seen.
  virtual Picture look() = 0;
  // Keys by xdotool's names: "a", "d", "w", "r", "1", "2".
  virtual void keyDown(const std::string& key) = 0;
  virtual void keyUp(const std::string& key) = 0;
  virtual void moveMouse(int x, int y) = 0;
  virtual void mouseDown() = 0;
  virtual void mouseUp() = 0;
  // Lets `frames` frames of the game go by.
  virtual void wait(Frames frames) = 0;
  // The frames gone by since the play began.
  virtual Frames now() const = 0;
  // What the game has printed so far.
  virtual std::string output() = 0;
  // The game's exit status once it has ended, or nothing when `bound` frames
  // went by first.
  virtual std::optional<int> waitForExit(Frames bound) = 0;
  // A picture of the screen under `name`, for whoever looks at the run later.
  virtual void takePicture(const std::string& name) = 0;

  // Pressed for longer than a frame: the game looks at the controls once a frame.
  void tapKey(const std::string& key);
  void click();
  // False when `bound` frames went by, or the game ended, before the game printed `text`.
  bool waitForOutput(const std::string& text, Frames bound);
  bool hasEnded() { return waitForExit(0).has_value(); }
};

}  // namespace ZendrikTest

#endif
