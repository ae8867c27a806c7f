/*
 * Takes each reading from one of two sources: a stored instant while the clock stands, or the
 * steady count plus an offset while it runs.
 */
#include "gameclock.h"

#include <atomic>
#include <chrono>

namespace Zendrik {

namespace {
using SteadyClock = std::chrono::steady_clock;

std::atomic<bool> standing{false};
std::atomic<long long> standingMilliseconds{0};
std::atomic<int> runningOffset{0};  // seconds added to the steady clock's count

// Counted from the first reading, which comes before any fuse or drop exists.
long long steadyMilliseconds() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

int steadySeconds() { return static_cast<int>(steadyMilliseconds() / 1000); }

int standingSecond() { return static_cast<int>(standingMilliseconds / 1000); }

// The instant is stored before the flag is raised, so a reader that sees the flag finds the new
// instant.
void standAt(long long milliseconds) {
  standingMilliseconds = milliseconds;
  standing = true;
}
}  // namespace

int GameClock::seconds() { return standing ? standingSecond() : runningOffset + steadySeconds(); }

long long GameClock::milliseconds() {
  return standing ? standingMilliseconds.load() : runningOffset * 1000LL + steadyMilliseconds();
}

void GameClock::set(int second) { standAt(second * 1000LL); }

void GameClock::setFrame(long long frame) { standAt(frame * 1000 / framesPerSecond); }

void GameClock::run() {
  if (!standing) return;
  // Standing on second 90 while the steady count is 12 gives an offset of 78, so seconds() goes on
  // from 90; a standing part of a second is dropped.
  runningOffset = standingSecond() - steadySeconds();
  standing = false;
}

}  // namespace Zendrik
