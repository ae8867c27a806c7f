#ifndef ZENDRIK_SCRIPTFIXTURE_H
#define ZENDRIK_SCRIPTFIXTURE_H

#include <atomic>
#include <string>
#include <thread>

#include "player.h"
#include "timedinput.h"
#include "vorbicscript.h"
#include "worldfixture.h"

namespace ZendrikTest {

// A level script of the test's own with the game's built-ins, run against the
// real Game, whose frames the test steps itself. Script code runs on the test
// thread (`run`) or, when it waits for the game, on a thread of its own
// (`start`) while the test steps frames.
class ScriptTest : public WorldTest {
 protected:
  static constexpr int floorTop = 500;

  ScriptTest() : WorldTest(ScopedContentDir::DemoContent, 2000) {}
  void SetUp() override;
  void TearDown() override;
  // The empty map again, with the floor across it.
  void freshWorld();

  // Parses `code` into a fresh engine; false (with the error reported) when it does not parse.
  bool load(const std::string& code);
  // Runs `function` to its end on this thread and returns what it printed.
  std::string run(const std::string& function = "Main");
  // Starts `function` on the script's own thread.
  void start(const std::string& function = "Main");
  bool finished() const { return done; }
  // Steps frames until the started function has returned or `frames` have
  // passed, leaving time between frames for the script to look; returns
  // whether it returned.
  bool stepUntilFinished(int frames);
  // Waits up to `timeout` without stepping frames; returns whether it returned.
  bool waitUntilFinished(std::chrono::milliseconds timeout);
  // One frame of the main loop: input, the locked work, the page flip.
  void stepFrame();
  // A fire press or release, as the mouse button gives it.
  void pressFire(bool down);

  Zendrik::Player* playerById(int id);

  VorbicScript* script = nullptr;
  BITMAP* page = nullptr;
  // The controls the frames poll, as a program drives the game.
  Zendrik::TimedInput input;

 private:
  void join();

  Zendrik::InputSource* devices = nullptr;
  std::thread thread;
  std::atomic<bool> done{false};
};

}  // namespace ZendrikTest

#endif
