/*
 * Checks that the game clock can be stopped at a second or a frame and later runs on from there.
 * Its state is shared by the whole program, so each test ends by letting it run again.
 */
#include <gtest/gtest.h>

#include "gameclock.h"

using namespace Zendrik;

TEST(GameClockTest, StandsWhereItIsSetAndRunsOnFromThere) {
  GameClock::run();
  int running = GameClock::seconds();
  EXPECT_GE(running, 0);
  EXPECT_GE(GameClock::seconds(), running);
  GameClock::set(running + 500);
  EXPECT_EQ(GameClock::seconds(), running + 500);
  GameClock::set(7);
  EXPECT_EQ(GameClock::seconds(), 7) << "a setter may put it anywhere";
  GameClock::run();
  int resumed = GameClock::seconds();
  EXPECT_GE(resumed, 7);
  EXPECT_LE(resumed, 8) << "it goes on from the second it stood on";
  GameClock::set(running);
  GameClock::run();
}

TEST(GameClockTest, StandsOnTheStartOfAFrameOfGameTime) {
  struct Case {
    long long frame;
    long long milliseconds;
    int seconds;
  };
  // Sixty frames make a second and fractions are cut off: frame 59 is 59000 / 60 = 983
  // milliseconds, still second 0.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 16, 0}, Case{6, 100, 0}, Case{59, 983, 0}, Case{90, 1500, 1},
                        Case{36000, 600000, 600}}) {
    GameClock::setFrame(c.frame);
    EXPECT_EQ(GameClock::milliseconds(), c.milliseconds) << "frame " << c.frame;
    EXPECT_EQ(GameClock::seconds(), c.seconds) << "frame " << c.frame;
  }
  GameClock::run();
}
