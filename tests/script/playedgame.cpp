/*
 * Builds taps, clicks and the wait for printed text out of the key, mouse, clock and output calls
 * that each kind of game supplies.
 */
#include "playedgame.h"

namespace ZendrikTest {

namespace {
constexpr Frames keyHold = framesIn(std::chrono::milliseconds(150));
}

void PlayedGame::tapKey(const std::string& key) {
  keyDown(key);
  wait(keyHold);
  keyUp(key);
}

void PlayedGame::click() {
  mouseDown();
  wait(keyHold);
  mouseUp();
}

bool PlayedGame::waitForOutput(const std::string& text, Frames bound) {
  const Frames until = now() + bound;
  while (output().find(text) == std::string::npos) {
    // Looks once more, as the text may have come with the last frame.
    if (now() > until || hasEnded()) return output().find(text) != std::string::npos;
    wait(1);
  }
  return true;
}

}  // namespace ZendrikTest
