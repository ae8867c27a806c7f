#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;
using std::chrono::milliseconds;

namespace {

// The intro's speech closes by itself; the sanitizer builds run it slower.
#ifdef ZENDRIK_SLOW_BUILD
constexpr milliseconds introBound{240000};
#else
constexpr milliseconds introBound{90000};
#endif

bool printedInOrder(const std::string& output, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    at = output.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

void expectNoScriptFaults(const GameProcess& game) {
  for (const char* fault : {"Script error", "Runtime error", "Function not found", "Object not found"})
    EXPECT_EQ(game.output().find(fault), std::string::npos) << fault << ":\n" << game.output();
  EXPECT_EQ(game.errors().find("runtime error"), std::string::npos) << game.errors();
}

}  // namespace

// The demo as shipped: its intro hands control back, and walking east with
// the keyboard reaches the first encounter's trigger.
TEST(DemoMission, TheIntroHandsControlBackAndWalkingEastStartsTheFirstEncounter) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  ASSERT_TRUE(game.waitForOutput("Control handed back\n", introBound)) << game.output();
  ASSERT_TRUE(game.waitForWindow());
  ASSERT_TRUE(game.waitForOutput("Encounter 1: walk east past the crates\n", introBound)) << game.output();
  // Through the sandbags and over the crates: a jump now and then.
  game.keyDown("d");
  for (int i = 0; i < 40 && game.output().find("Encounter 1 begins\n") == std::string::npos; ++i) {
    game.tapKey("w");
    std::this_thread::sleep_for(milliseconds(250));
  }
  game.keyUp("d");
  EXPECT_TRUE(game.waitForOutput("Encounter 1 begins\n", milliseconds(2000))) << game.output();
  game.tapKey("Escape");
  EXPECT_EQ(game.waitForExit(), 0);
  EXPECT_TRUE(printedInOrder(game.output(), {"Mission: Outpost Zendrik\n", "Cut-scene\n", "Control handed back\n",
                                              "Encounter 1: walk east past the crates\n", "Encounter 1 begins\n"}))
      << game.output();
  expectNoScriptFaults(game);
}
