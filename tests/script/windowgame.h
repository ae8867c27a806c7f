#ifndef ZENDRIK_TEST_WINDOWGAME_H
#define ZENDRIK_TEST_WINDOWGAME_H

#include <chrono>

#include "gameprocess.h"
#include "playedgame.h"

namespace ZendrikTest {

// The real program in its window, played with the real keyboard and mouse
// through xdotool, seen in screenshots, in real time: a frame is a sixtieth
// of a second of the wall clock.
class WindowGame final : public PlayedGame {
 public:
  explicit WindowGame(GameProcess& process);

  Picture look() override;
  void keyDown(const std::string& key) override { process.keyDown(key); }
  void keyUp(const std::string& key) override { process.keyUp(key); }
  void moveMouse(int x, int y) override { process.moveMouse(x, y); }
  void mouseDown() override { process.mouseDown(); }
  void mouseUp() override { process.mouseUp(); }
  void wait(Frames frames) override;
  Frames now() const override;
  std::string output() override { return process.output(); }
  std::optional<int> waitForExit(Frames bound) override;
  // Into the build folder, for the README.
  void takePicture(const std::string& name) override;

  // A picture of the whole window.
  static void saveScreenTo(const std::string& path);

 private:
  GameProcess& process;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace ZendrikTest

#endif
