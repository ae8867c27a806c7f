/*
 * Starts the script thread on a small script, queues five events, waits for them to be served,
 * then stops it and checks its output and runtime stack.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game.h"
#include "lock.h"
#include "testsupport.h"

using namespace ZendrikTest;

// The game's own script system, started once in this process.
TEST(ScriptThread, ServesEventsInOrderAndFailedHandlersLeaveTheStackAsItWas) {
  ScopedContentDir content;
  writeTextFile(content.file("script/main.fb"),
                "FUNCTION Main()\nprint \"main\\n\"\nEND FUNCTION\n"
                "FUNCTION OnKill(id, x, y)\nprint \"kill \", id, \" \", x, \" \", y, \"\\n\"\nOne id, x, y\nEND FUNCTION\n"
                "FUNCTION One(a)\nEND FUNCTION\n");
  Zendrik::Game& game = Zendrik::Game::getInstance();
  Zendrik::ScriptSystem& scripts = game.getScriptSystem();
  testing::internal::CaptureStdout();
  bool started = scripts.start();
  {
    std::lock_guard<std::mutex> hold(Zendrik::gameLock);
    for (int id = 1; id <= 5; ++id) scripts.raise("OnKill", id, 10 * id, -id);
  }
  // Gives up after 300 looks, about three seconds; the lock is released before each sleep so other
  // threads can take it.
  for (int look = 0; look < 300; ++look) {
    {
      std::lock_guard<std::mutex> hold(Zendrik::gameLock);
      if (scripts.getScriptEvents().empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An empty queue does not prove that the last handler has finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(scripts.stop());
  std::string printed = testing::internal::GetCapturedStdout();
  // A failed assertion leaves the test at once, so the capture is ended first.
  ASSERT_TRUE(started) << printed;
  EXPECT_EQ(printed.find("Script thread running \nmain\nkill 1 10 -1\n"), 0u) << printed;
  EXPECT_NE(printed.find("kill 5 50 -5\n"), std::string::npos) << printed;
  // OnKill hands three values to One, which takes one: one error for each event.
  EXPECT_EQ(countOf(printed, "ONE(6): Too many parameters : ONE\n"), 5u) << printed;
  EXPECT_TRUE(scripts.getScript().getRuntimeStack().empty());
  EXPECT_TRUE(game.isRunning());
}
