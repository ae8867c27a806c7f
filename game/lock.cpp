#include "lock.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>

namespace Zendrik {

namespace {
// The script interpreter recurses on this stack; its depth limit is sized for it.
constexpr size_t threadStackBytes = 8 * 1024 * 1024;

struct ThreadHandle {
  pthread_t thread{};
  bool started = false;
};
}  // namespace

std::mutex gameLock;

// std::mutex is ready from static initialisation and needs no teardown; the two
// calls mark where the game's lifetime begins and ends for the lock's users.
void initializeLock() {}
void destroyLock() {}

void lockGame() { gameLock.lock(); }
void unlockGame() { gameLock.unlock(); }

void* createThread(void* obj, void* (*func)(void*)) {
  auto* handle = new ThreadHandle;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, threadStackBytes);
  int error = pthread_create(&handle->thread, &attributes, func, obj);
  pthread_attr_destroy(&attributes);
  handle->started = error == 0;
  if (!handle->started) std::printf("Failed to start a thread: %s\n", std::strerror(error));
  return handle;
}

void joinThread(void* handle) {
  auto* thread = static_cast<ThreadHandle*>(handle);
  if (thread == nullptr) return;
  if (thread->started) pthread_join(thread->thread, nullptr);
  delete thread;
}

}  // namespace Zendrik
