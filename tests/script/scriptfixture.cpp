/*
 * Runs a level script against the game while the test itself steps the frames. A started script
 * has its own thread and sets an atomic flag when it returns; the stepping methods watch that
 * flag, since a script waiting for the game goes on only as frames pass. load, start and TearDown
 * join the previous run first, so the engine is not replaced or freed under a running script.
 */
#include "scriptfixture.h"

#include "game.h"
#include "gamebuiltins.h"
#include "robot.h"

namespace ZendrikTest {

namespace {
constexpr std::chrono::milliseconds lookTime{2};  // between stepped frames
}

void ScriptTest::SetUp() {
  game().createRobot();
  freshWorld();
  page = create_bitmap(800, 600);
  devices = &game().getInputSystem().getSource();
  game().getInputSystem().setSource(input);
}

void ScriptTest::freshWorld() {
  WorldTest::SetUp();
  game().getRobot().hide();
  addPiece(0, floorTop, mapWidth, 20);
}

void ScriptTest::TearDown() {
  join();
  delete script;
  // The release reaches the game only through a frame, which still needs the page and this
  // fixture's input, so both are given up afterwards.
  pressFire(false);
  stepFrame();
  destroy_bitmap(page);
  game().getInputSystem().setSource(*devices);
}

bool ScriptTest::load(const std::string& code) {
  join();
  delete script;
  script = new VorbicScript;
  Zendrik::registerBuiltins(*script);
  bool parsed = script->parse(code);
  EXPECT_TRUE(parsed) << script->getLastError();
  return parsed;
}

std::string ScriptTest::run(const std::string& function) {
  testing::internal::CaptureStdout();
  bool ran = script->run(function);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ran) << script->getLastError();
  return printed;
}

void ScriptTest::start(const std::string& function) {
  join();
  // Cleared after the join, or the earlier thread could set it again for this run.
  done = false;
  thread = std::thread([this, function] {
    EXPECT_TRUE(script->run(function)) << script->getLastError();
    done = true;
  });
}

void ScriptTest::join() {
  if (!thread.joinable()) return;
  // A script left waiting for a speech box or a fade is let go by frames.
  for (int frame = 0; frame < 2000 && !done; ++frame) stepFrame();
  thread.join();
}

bool ScriptTest::stepUntilFinished(int frames) {
  for (int frame = 0; frame < frames && !done; ++frame) {
    stepFrame();
    std::this_thread::sleep_for(lookTime);
  }
  // The frames may run out just as the script returns, so it gets another 500 ms without any.
  return waitUntilFinished(std::chrono::milliseconds(500));
}

bool ScriptTest::waitUntilFinished(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(lookTime);
  return done;
}

void ScriptTest::stepFrame() {
  Zendrik::Game& g = game();
  g.getInputSystem().doInput(g.getFrame());
  g.updateFrame(page);
  g.getScreen().flip();
}

void ScriptTest::pressFire(bool down) { input.setButton(1, down); }

Zendrik::Player* ScriptTest::playerById(int id) {
  return dynamic_cast<Zendrik::Player*>(objects().getObjectById(id));
}

}  // namespace ZendrikTest
