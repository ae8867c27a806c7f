#include "gameclock.h"

#include <atomic>
#include <chrono>

namespace Zendrik {

namespace {
using SteadyClock = std::chrono::steady_clock;

std::atomic<bool> standing{false};
std::atomic<int> standingSecond{0};
std::atomic<int> runningOffset{0};  // seconds added to the steady clock's count

// Counted from the first reading, which comes before any fuse or drop exists.
long long steadyMilliseconds() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

int steadySeconds() { return static_cast<int>(steadyMilliseconds() / 1000); }
}  // namespace

int GameClock::seconds() { return standing ? standingSecond.load() : runningOffset + steadySeconds(); }

long long GameClock::milliseconds() {
  return standing ? standingSecond * 1000LL : runningOffset * 1000LL + steadyMilliseconds();
}

void GameClock::set(int second) {
  standingSecond = second;
  standing = true;
}

void GameClock::run() {
  if (!standing) return;
  runningOffset = standingSecond - steadySeconds();
  standing = false;
}

}  // namespace Zendrik
