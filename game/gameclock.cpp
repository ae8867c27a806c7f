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
int steadySeconds() {
  static const SteadyClock::time_point start = SteadyClock::now();
  auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(SteadyClock::now() - start);
  return static_cast<int>(elapsed.count());
}
}  // namespace

int GameClock::seconds() { return standing ? standingSecond.load() : runningOffset + steadySeconds(); }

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
