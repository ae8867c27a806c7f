/*
 * Two threads raise one plain int 10000 times each, taking the game lock for every step.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "lock.h"

namespace {
void* countUnderLock(void* data) {
  auto* counter = static_cast<int*>(data);
  for (int i = 0; i < 10000; ++i) {
    Zendrik::lockGame();
    ++*counter;
    Zendrik::unlockGame();
  }
  return nullptr;
}
}  // namespace

TEST(Lock, ThreadsTakeTurnsUnderTheGameLock) {
  int counter = 0;
  void* first = Zendrik::createThread(&counter, countUnderLock);
  void* second = Zendrik::createThread(&counter, countUnderLock);
  Zendrik::joinThread(first);
  Zendrik::joinThread(second);
  // Without the lock, two threads could read the same value and lose an increment.
  EXPECT_EQ(counter, 20000);
}
