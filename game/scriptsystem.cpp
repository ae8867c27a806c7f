#include "scriptsystem.h"

#include <cstdio>

#include "game.h"
#include "gamebuiltins.h"
#include "gameclock.h"
#include "lock.h"
#include "shellcommand.h"

namespace Zendrik {

Game* game = nullptr;

namespace {
constexpr int handlerArguments = 3;  // id, x, y

void* threadProcedure(void* data) {
  static_cast<ScriptSystem*>(data)->runScript();
  return nullptr;
}
}  // namespace

ScriptSystem::~ScriptSystem() {
  for (ScriptEvent* e : scriptEvents) delete e;
}

bool ScriptSystem::start(const std::string& file) {
  bool loaded = load(file);
  return run() && loaded;
}

bool ScriptSystem::load(const std::string& file) {
  registerBuiltins(script);
  bool loaded = script.load(file);
  if (!loaded) {
    std::printf("Script error: %s\n", script.getLastError().c_str());
    failed = true;
  }
  return loaded;
}

bool ScriptSystem::run() {
  scriptThread = createThread(this, threadProcedure);
  return scriptThread != nullptr;
}

void ScriptSystem::runScript() {
  awaitFirstTurn();
  std::printf("Script thread running \n");
  if (!script.run("Main")) {
    std::printf("Runtime error: %s\n", script.getLastError().c_str());
    failed = true;
  }
  serveEvents();
  std::printf("Script thread ended\n");
  std::fflush(stdout);
  markEnded();
}

void ScriptSystem::serveEvents() {
  ScriptEvent event;
  while (mayWait()) {
    while (mayWait() && takeEvent(event)) handleEvent(script, event);
    sleepSlice(waitSlice, [this] { return hasNoEvent(); });
  }
}

bool ScriptSystem::hasNoEvent() {
  std::lock_guard<std::mutex> hold(gameLock);
  return scriptEvents.empty();
}

void ScriptSystem::handleQueuedEvents(VorbicScript& engine) {
  ScriptEvent event;
  while (takeEvent(event)) handleEvent(engine, event);
}

bool ScriptSystem::takeEvent(ScriptEvent& event) {
  std::lock_guard<std::mutex> hold(gameLock);
  if (scriptEvents.empty()) return false;
  ScriptEvent* front = scriptEvents.front();
  scriptEvents.pop_front();
  event = *front;
  delete front;
  return true;
}

// A handler that fails part-way leaves its arguments and frame on the stack;
// the stack goes back to where it stood, so failed events cannot pile up.
void ScriptSystem::handleEvent(VorbicScript& engine, const ScriptEvent& event) {
  std::vector<VorbicVariable>& stack = engine.getRuntimeStack();
  const size_t size = stack.size();
  for (int value : {event.id, event.x, event.y}) stack.emplace_back().setInteger(value);
  std::string name = event.event;
  VorbicScript::toUpperString(name);
  try {
    engine.invokeFunction(name, handlerArguments);
  } catch (const VorbicRuntimeException& e) {
    std::printf("%s(%d): %s : %s\n", e.getFunction().c_str(), e.getLine(), e.getError().c_str(),
                e.getDetail().c_str());
    failed = true;
  }
  stack.resize(size);
}

bool ScriptSystem::raise(const std::string& event, const std::string& name, int x, int y) {
  scriptEvents.push_back(new ScriptEvent{event, name, 0, x, y});
  return true;
}

bool ScriptSystem::raise(const std::string& event, int id, int x, int y) {
  scriptEvents.push_back(new ScriptEvent{event, "", id, x, y});
  return true;
}

bool ScriptSystem::mayWait() const {
  std::lock_guard<std::mutex> hold(stateMutex);
  return !stopping && game != nullptr && game->isRunning();
}

// Taking turns the slice is not cut: only `stop` ends a wait early, and it
// wakes the thread itself.
void ScriptSystem::sleepSlice(std::chrono::milliseconds wanted, std::function<bool()> stillWaiting) {
  std::unique_lock<std::mutex> hold(stateMutex);
  if (takingTurns)
    yieldTurn(hold, wanted, std::move(stillWaiting));
  else
    stateChanged.wait_for(hold, std::min(wanted, waitSlice), [this] { return stopping; });
}

void ScriptSystem::takeTurnsWithFrames() {
  std::lock_guard<std::mutex> hold(stateMutex);
  takingTurns = true;
}

void ScriptSystem::awaitFirstTurn() {
  std::unique_lock<std::mutex> hold(stateMutex);
  stateChanged.wait(hold, [this] { return !takingTurns || scriptsTurn || stopping; });
}

void ScriptSystem::yieldTurn(std::unique_lock<std::mutex>& hold, std::chrono::milliseconds wanted,
                             std::function<bool()> condition) {
  wakeAt = GameClock::milliseconds() + wanted.count();
  stillWaiting = std::move(condition);
  scriptsTurn = false;
  stateChanged.notify_all();
  stateChanged.wait(hold, [this] { return scriptsTurn || stopping; });
  stillWaiting = nullptr;
}

// The condition takes the game lock, and is never tested holding stateMutex;
// the script thread, waiting for its turn, leaves it alone meanwhile.
bool ScriptSystem::isStillWaiting(std::unique_lock<std::mutex>& hold) {
  if (!stillWaiting) return false;
  hold.unlock();
  const bool holds = stillWaiting();
  hold.lock();
  return holds;
}

bool ScriptSystem::giveTurn() {
  std::unique_lock<std::mutex> hold(stateMutex);
  if (scriptThread == nullptr || ended || stopping || GameClock::milliseconds() < wakeAt) return true;
  if (isStillWaiting(hold)) {
    wakeAt = GameClock::milliseconds() + waitSlice.count();
    return true;
  }
  scriptsTurn = true;
  stateChanged.notify_all();
  if (stateChanged.wait_for(hold, turnPatience, [this] { return !scriptsTurn || ended; })) return true;
  std::printf("The script ran %d s of wall time without waiting for the game\n",
              static_cast<int>(turnPatience.count()));
  failed = true;
  return false;
}

void ScriptSystem::markEnded() {
  std::lock_guard<std::mutex> hold(stateMutex);
  ended = true;
  stateChanged.notify_all();
}

bool ScriptSystem::waitForEnd(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> hold(stateMutex);
  return stateChanged.wait_until(hold, deadline, [this] { return ended; });
}

bool ScriptSystem::stop() {
  if (scriptThread == nullptr) return true;
  const auto begun = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> hold(stateMutex);
    // A script taking turns is waiting for frames that will not come: it ends
    // where it waits, as the game would leave it, without running on.
    if (takingTurns) script.requestStop();
    stopping = true;
    stateChanged.notify_all();
  }
  // A command of `system` ends with the game, and the script waiting for it goes on.
  ShellCommand::endAll(SIGTERM);
  if (!waitForEnd(begun + stopGrace)) {
    ShellCommand::endAll(SIGKILL);
    script.requestStop();
    if (!waitForEnd(begun + stopPatience)) return false;
  }
  joinThread(scriptThread);
  scriptThread = nullptr;
  return true;
}

}  // namespace Zendrik
