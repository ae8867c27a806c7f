#ifndef ZENDRIK_FRAMECLOCK_H
#define ZENDRIK_FRAMECLOCK_H

#include <chrono>
#include <ctime>

namespace Zendrik {

// The main loop's clock: counts the frames of each whole wall-clock second for
// the frame-rate line, and paces the loop at the 60 ticks a second that every
// speed in the game is measured in.
class FrameClock {
 public:
  using SteadyClock = std::chrono::steady_clock;
  static constexpr int ticksPerSecond = 60;

  explicit FrameClock(std::time_t now = std::time(nullptr));

  // Counts one frame at wall-clock time `now`; returns the rate to show, which
  // is the frame count of the last second that ended (0 until one has).
  int countFrame(std::time_t now = std::time(nullptr));

  // The next tick of the 60 Hz clock, for the loop to wait for.
  SteadyClock::time_point takeNextTick();
  // The frame just waited for is drawn before its tick: the ticks start afresh
  // from now, so that the frames after it keep the steady pace.
  void startAfresh() { lastTick = SteadyClock::now(); }

  // The tick after `now`, given the tick that was last waited for. A loop that
  // fell more than a tick behind starts a fresh schedule instead of racing.
  static SteadyClock::time_point nextTick(SteadyClock::time_point lastTick, SteadyClock::time_point now);

 private:
  std::time_t secondStart;
  int framesThisSecond = 0;
  int shownRate = 0;
  SteadyClock::time_point lastTick;
};

}  // namespace Zendrik

#endif
