/*
 * Counts frames by wall-clock seconds but paces them by a steady clock, so changing the system
 * time cannot disturb the ticks.
 */
#include "frameclock.h"

namespace Zendrik {

namespace {
constexpr auto tickLength = std::chrono::duration_cast<FrameClock::SteadyClock::duration>(
    std::chrono::duration<double>(1.0 / FrameClock::ticksPerSecond));
}

FrameClock::FrameClock(std::time_t now) : secondStart(now), lastTick(SteadyClock::now()) {}

int FrameClock::countFrame(std::time_t now) {
  if (now - secondStart > 0) {
    shownRate = framesThisSecond;
    framesThisSecond = 0;
    secondStart = now;
  }
  ++framesThisSecond;
  return shownRate;
}

FrameClock::SteadyClock::time_point FrameClock::nextTick(SteadyClock::time_point last, SteadyClock::time_point now) {
  SteadyClock::time_point next = last + tickLength;
  // With ticks 16.7 ms apart and the last at 0, now = 20 gives 16.7, already past, so the loop
  // catches up; now = 40 gives 40.
  return next + tickLength < now ? now : next;
}

FrameClock::SteadyClock::time_point FrameClock::takeNextTick() {
  lastTick = nextTick(lastTick, SteadyClock::now());
  return lastTick;
}

}  // namespace Zendrik
