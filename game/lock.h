#ifndef ZENDRIK_LOCK_H
#define ZENDRIK_LOCK_H

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zendrik {

// The game lock: the main loop holds it for the simulation and world drawing of
// each frame, any other thread for each piece of game-state work. Hold it with a
// scoped guard (std::lock_guard on gameLock, or GameWork), so that every way
// out releases it. It is not recursive; nobody holds it across a call that
// takes it again.
extern std::mutex gameLock;

void initializeLock();
void destroyLock();
void lockGame();
void unlockGame();

// Holds the game lock for one piece of game-state work done beside the main
// loop (a script's built-in). A message box raised meanwhile, say for a picture
// that cannot be loaded, is shown only once the lock is released: the box waits
// for a click, and while it waited with the lock held the main loop, and with
// it Escape and the close button, would stand still.
class GameWork {
 public:
  GameWork();
  ~GameWork();
  GameWork(const GameWork&) = delete;
  GameWork& operator=(const GameWork&) = delete;

 private:
  std::vector<std::string> messages;
};

// Routes the library's message boxes through the deferral of GameWork. Called
// once the library is initialised; harmless when called again.
void deferMessagesDuringGameWork();

// Problems the game has reported with its content: every message box but the
// script's own, and the lines of the problems that show no box (a map that
// cannot be read, a role without its description). The level runner fails a
// level on them when asked to.
void countProblem();
int problemCount();
// The box of the script's `message`, which is no problem.
void showScriptMessage(const std::string& text);

// Starts a thread running func(obj) and returns an opaque handle for joinThread,
// or null when the thread could not be started.
void* createThread(void* obj, void* (*func)(void*));
void joinThread(void* handle);

// Runs `work` on a thread of its own, which the caller joins, or here and now
// when no thread can be started (then the thread returned is not joinable):
// work handed to another thread to save time gets done either way.
std::thread runBeside(std::function<void()> work);

}  // namespace Zendrik

#endif
