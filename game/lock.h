#ifndef ZENDRIK_LOCK_H
#define ZENDRIK_LOCK_H

#include <mutex>

namespace Zendrik {

// The game lock: the main loop holds it for the simulation and world drawing of
// each frame, any other thread for each piece of game-state work. Hold it with a
// scoped guard (std::lock_guard on gameLock), so that every way out releases it.
// It is not recursive; nobody holds it across a call that takes it again.
extern std::mutex gameLock;

void initializeLock();
void destroyLock();
void lockGame();
void unlockGame();

// Starts a thread running func(obj) and returns an opaque handle for joinThread.
// A handle whose thread failed to start is still safe to join.
void* createThread(void* obj, void* (*func)(void*));
void joinThread(void* handle);

}  // namespace Zendrik

#endif
