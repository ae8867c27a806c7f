#ifndef ZENDRIK_TEST_HEADLESSGAME_H
#define ZENDRIK_TEST_HEADLESSGAME_H

#include <optional>

#include "capturedoutput.h"
#include "game.h"
#include "playedgame.h"
#include "timedinput.h"

namespace ZendrikTest {

// The real game in this process without a window, as the level runner plays
// it, on game time: the player's keys and mouse are its input source, the
// same path the window's devices feed, his waits are frames played, and the
// frame he looks at is drawn on a page as the window would show it. The
// level is the one in the working directory.
class HeadlessGame final : public PlayedGame {
 public:
  explicit HeadlessGame(unsigned seed);
  ~HeadlessGame() override;

  Picture look() override;
  void keyDown(const std::string& key) override { input.setKey(keyCode(key), true); }
  void keyUp(const std::string& key) override { input.setKey(keyCode(key), false); }
  void moveMouse(int x, int y) override { input.setPointer(x, y); }
  void mouseDown() override { input.setButton(leftButton, true); }
  void mouseUp() override { input.setButton(leftButton, false); }
  void wait(Frames frames) override;
  Frames now() const override { return game.getFrame(); }
  std::string output() override { return captured.text(); }
  std::optional<int> waitForExit(Frames bound) override;
  // Into the folder ZENDRIK_SHOTS names, when it does, as the page last looked at.
  void takePicture(const std::string& name) override;

 private:
  static constexpr int leftButton = 1;
  static int keyCode(const std::string& key);
  void playFrames(Frames frames);
  void finish();

  CapturedOutput captured;
  Zendrik::Game game{Zendrik::Game::WithoutDisplay{}};
  Zendrik::TimedInput input;
  std::optional<int> exitStatus;
};

}  // namespace ZendrikTest

#endif
