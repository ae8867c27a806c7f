// libFuzzer target: any text is a level script. It is parsed into a fresh
// engine with the game's own built-ins and run against the real Game, which
// needs an X display (run it under tests/support/withdisplay.sh): Main under a
// step budget, then a few rounds of frames, each followed by the events they
// raised (OnKill, OnPresent) handed to the script's handlers as the script
// system hands them. The game is put back to an empty map after every input.
//
// There is no main loop, so the game counts as ended: every wait of the
// built-ins (delay, fades, speech, a scripted move) returns at once, as it
// does when the player quits during one. `system` is replaced by a stand-in
// that only reads its argument: fuzzed text must not reach the shell. The
// library's message box, which starts a program and waits for it, is replaced
// by one that only reads its text: the game's deferral of boxes still runs.

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game.h"
#include "gameclock.h"
#include "gamebuiltins.h"
#include "gamestate.h"
#include "lock.h"
#include "robot.h"
#include "scriptsystem.h"
#include "vorbicscript.h"

namespace {

// Statements one input may run, Main and handlers together: enough for loops
// to call built-ins many times. Any statement may add a body, and bodies that
// share a block of the grid are tested against each other in every frame: a
// budget's worth stacked in one block is the slowest input, a fraction of a
// second in the game's own build but several seconds in this one, so runs
// are given a timeout well above that.
constexpr unsigned long long stepBudget = 1000;
// After Main the world runs this many rounds of frames, the game clock a few
// seconds on each time, so that shots land, fighters fall and fuses burn down.
constexpr int frameRounds = 3;
constexpr int framesPerRound = 40;
constexpr int secondsPerRound = 4;
constexpr int mapWidth = 2000;
constexpr int mapHeight = 600;

// The game reads its content relative to the working folder; libFuzzer's own
// folders and files stay relative to the one it was started in.
class InContentFolder {
 public:
  InContentFolder() { std::filesystem::current_path(ZENDRIK_DEMO_CONTENT); }
  ~InContentFolder() { std::filesystem::current_path(previous); }
  InContentFolder(const InContentFolder&) = delete;
  InContentFolder& operator=(const InContentFolder&) = delete;

 private:
  std::filesystem::path previous = std::filesystem::current_path();
};

Zendrik::Game* theGame = nullptr;
BITMAP* page = nullptr;

void readMessage(const char* text) {
  volatile size_t length = std::strlen(text);
  static_cast<void>(length);
}

void readArgument(std::vector<VorbicVariable>& stack, VorbicVariable& result, int count) {
  if (count > 0 && !stack.empty()) result.setInteger(static_cast<int>(stack.back().getString().size()));
}

// What a level starts from; the same random numbers for every input, so that
// an input always runs the same way.
void resetGame() {
  ZendrikTest::resetGameState(mapWidth, mapHeight);
  theGame->getRobot().hide();
  Zendrik::GameClock::set(0);
  std::srand(1);
}

void stepFrames() {
  for (int frame = 0; frame < framesPerRound; ++frame) {
    theGame->updateFrame(page);
    theGame->getScreen().flip();
  }
}

void runLevelScript(const std::string& code) {
  VorbicScript script;
  // Taken first, the name makes the real `system` a refused redefinition.
  script.addFunction("system", readArgument);
  Zendrik::registerBuiltins(script);
  script.setStepLimit(stepBudget);
  // Main also runs after a failed parse, as in the game: what was declared stays callable.
  script.parse(code);
  script.run("Main");
  Zendrik::ScriptSystem& scripts = theGame->getScriptSystem();
  scripts.handleQueuedEvents(script);
  for (int round = 1; round <= frameRounds; ++round) {
    Zendrik::GameClock::set(round * secondsPerRound);
    stepFrames();
    scripts.handleQueuedEvents(script);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InContentFolder content;
  // The game and the scripts print to the standard output; libFuzzer reports on the standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  theGame = new Zendrik::Game;
  // The sounds are read on a thread of their own, from the content folder this
  // function leaves as it returns: they are all in first.
  theGame->getSoundSystem().awaitLoading();
  // Wrapped again, the deferral now ends in the silent box.
  system_driver->message = readMessage;
  Zendrik::deferMessagesDuringGameWork();
  set_color_depth(32);
  theGame->createRobot();
  theGame->endGame();
  page = create_bitmap(800, 600);
  resetGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InContentFolder content;
  runLevelScript(std::string(reinterpret_cast<const char*>(data), size));
  // Put back before returning, so that what one input built is freed within
  // it and LeakSanitizer's check after each input sees a balanced heap.
  resetGame();
  return 0;
}
