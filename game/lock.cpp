#include "lock.h"

#include <allegro.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "reporter.h"

namespace Zendrik {

namespace {
// The script interpreter recurses on this stack; its depth limit is sized for it.
constexpr size_t threadStackBytes = 8 * 1024 * 1024;

struct ThreadHandle {
  pthread_t thread{};
};

void (*libraryMessage)(const char* text) = nullptr;
// The messages of the GameWork this thread is inside, if any.
thread_local std::vector<std::string>* deferredMessages = nullptr;
thread_local bool showingScriptMessage = false;
std::atomic<int> problems{0};

// The library's method may write past the end of the text it is given, into
// the buffer the library formats into: it is only ever given that buffer.
void messageOrDefer(const char* text) {
  if (deferredMessages != nullptr) {
    deferredMessages->push_back(text);
    return;
  }
  if (!showingScriptMessage) countProblem();
  if (libraryMessage != nullptr)
    libraryMessage(text);
  else
    std::fputs(text, stdout);  // what the library does without a message method
}
}  // namespace

std::mutex gameLock;

// std::mutex is ready from static initialisation and needs no teardown; the two
// calls mark where the game's lifetime begins and ends for the lock's users.
void initializeLock() {}
void destroyLock() {}

void lockGame() { gameLock.lock(); }
void unlockGame() { gameLock.unlock(); }

GameWork::GameWork() {
  gameLock.lock();
  deferredMessages = &messages;
}

GameWork::~GameWork() {
  deferredMessages = nullptr;
  gameLock.unlock();
  for (const std::string& text : messages) allegro_message("%s", text.c_str());
}

// The library formats every message and hands the text to its system driver's
// message method; wrapping that one method catches every box the game shows.
void deferMessagesDuringGameWork() {
  if (system_driver == nullptr || system_driver->message == messageOrDefer) return;
  libraryMessage = system_driver->message;
  system_driver->message = messageOrDefer;
}

void countProblem() { problems.fetch_add(1, std::memory_order_relaxed); }
int problemCount() { return problems.load(std::memory_order_relaxed); }

void showScriptMessage(const std::string& text) {
  showingScriptMessage = true;
  allegro_message("%s", text.c_str());
  showingScriptMessage = false;
}

void* createThread(void* obj, void* (*func)(void*)) {
  auto* handle = new ThreadHandle;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, threadStackBytes);
  int error = pthread_create(&handle->thread, &attributes, func, obj);
  pthread_attr_destroy(&attributes);
  if (error == 0) return handle;
  report(OutputLine, "Failed to start a thread: %s", std::strerror(error));
  delete handle;
  return nullptr;
}

void joinThread(void* handle) {
  auto* thread = static_cast<ThreadHandle*>(handle);
  if (thread == nullptr) return;
  pthread_join(thread->thread, nullptr);
  delete thread;
}

std::thread runBeside(std::function<void()> work) {
  try {
    return std::thread(work);
  } catch (const std::system_error&) {
    work();
    return std::thread();
  }
}

}  // namespace Zendrik
