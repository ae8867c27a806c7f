#include <gtest/gtest.h>

#include "frameclock.h"

using Zendrik::FrameClock;

TEST(FrameClock, ShowsZeroUntilTheFirstSecondEnds) {
  FrameClock clock(1000);
  for (int frame = 0; frame < 59; ++frame) EXPECT_EQ(clock.countFrame(1000), 0);
}

TEST(FrameClock, ShowsTheFrameCountOfTheLastWholeSecond) {
  FrameClock clock(1000);
  for (int frame = 0; frame < 60; ++frame) clock.countFrame(1000);
  // The frame in which the second rolls over counts towards the new second.
  EXPECT_EQ(clock.countFrame(1001), 60);
  for (int frame = 0; frame < 41; ++frame) EXPECT_EQ(clock.countFrame(1001), 60);
  EXPECT_EQ(clock.countFrame(1002), 42);
}

TEST(FrameClock, TicksFollowASteadySchedule) {
  using namespace std::chrono;
  auto start = FrameClock::SteadyClock::time_point{};
  auto tick = duration_cast<FrameClock::SteadyClock::duration>(duration<double>(1.0 / 60));
  // A frame that finished early waits for the next tick of the schedule.
  EXPECT_EQ(FrameClock::nextTick(start, start + milliseconds(3)), start + tick);
  // One that ran a little late does not shift the schedule.
  EXPECT_EQ(FrameClock::nextTick(start, start + tick + milliseconds(2)), start + tick);
  // One that fell far behind starts a fresh schedule rather than racing to catch up.
  auto late = start + milliseconds(500);
  EXPECT_EQ(FrameClock::nextTick(start, late), late);
}

// The frame shown at once when a fade begins is the first of the new schedule,
// so the frame after it follows a tick later, not up to two.
TEST(FrameClock, AFrameDrawnBeforeItsTickStartsTheTicksAfresh) {
  using namespace std::chrono;
  FrameClock clock;
  auto tick = duration_cast<FrameClock::SteadyClock::duration>(duration<double>(1.0 / 60));
  const auto waitedFor = clock.takeNextTick();
  clock.startAfresh();
  EXPECT_LT(clock.takeNextTick(), waitedFor + tick);
}
