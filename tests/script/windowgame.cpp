/*
 * Plays through a running process, turning frame counts into wall-clock waits and the time since
 * construction back into frames.
 */
#include "windowgame.h"

#include <thread>

namespace ZendrikTest {

namespace {
std::chrono::microseconds wallTimeOf(Frames frames) {
  // Multiplies before dividing, as whole-number division would turn 1 / 60 into 0; one frame gives
  // 16666 microseconds.
  return std::chrono::microseconds(frames * 1000000 / framesPerSecond);
}
}  // namespace

WindowGame::WindowGame(GameProcess& process) : process(process) {}

PlayedGame::Picture WindowGame::look() { return Picture(process.screenshot(), destroy_bitmap); }

void WindowGame::wait(Frames frames) {
  if (frames > 0) std::this_thread::sleep_for(wallTimeOf(frames));
}

Frames WindowGame::now() const {
  const auto gone = std::chrono::steady_clock::now() - started;
  return std::chrono::duration_cast<std::chrono::microseconds>(gone).count() * framesPerSecond / 1000000;
}

std::optional<int> WindowGame::waitForExit(Frames bound) {
  // The cast drops part milliseconds: a bound of one frame waits 16 ms.
  return process.waitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(wallTimeOf(bound)));
}

void WindowGame::takePicture(const std::string& name) { saveScreenTo(std::string(ZENDRIK_SCREENSHOT_DIR) + "/" + name); }

void WindowGame::saveScreenTo(const std::string& path) {
  runCommand("import -window root -crop 800x600+0+0 +repage '" + path + "' 2>/dev/null");
}

}  // namespace ZendrikTest
