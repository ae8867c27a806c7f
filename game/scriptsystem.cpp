#include "scriptsystem.h"

#include <cstdio>

#include "game.h"
#include "gameclock.h"
#include "gamebuiltins.h"
#include "lock.h"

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
  registerBuiltins(script);
  bool loaded = script.load(file);
  if (!loaded) {
    std::printf("Script error: %s\n", script.getLastError().c_str());
    failed = true;
  }
  scriptThread = createThread(this, threadProcedure);
  return loaded && scriptThread != nullptr;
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
    while (mayWait() && takeEvent(event)) handleEvent(event);
    sleepSlice(waitSlice);
  }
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
void ScriptSystem::handleEvent(const ScriptEvent& event) {
  std::vector<VorbicVariable>& stack = script.getRuntimeStack();
  const size_t size = stack.size();
  for (int value : {event.id, event.x, event.y}) stack.emplace_back().setInteger(value);
  std::string name = event.event;
  VorbicScript::toUpperString(name);
  try {
    script.invokeFunction(name, handlerArguments);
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

void ScriptSystem::sleepSlice(std::chrono::milliseconds wanted) {
  std::unique_lock<std::mutex> hold(stateMutex);
  if (takingTurns)
    yieldTurn(hold, std::min(wanted, waitSlice));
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

void ScriptSystem::yieldTurn(std::unique_lock<std::mutex>& hold, std::chrono::milliseconds wanted) {
  wakeAt = GameClock::milliseconds() + wanted.count();
  scriptsTurn = false;
  stateChanged.notify_all();
  stateChanged.wait(hold, [this] { return scriptsTurn || stopping; });
}

bool ScriptSystem::giveTurn() {
  std::unique_lock<std::mutex> hold(stateMutex);
  if (scriptThread == nullptr || ended || stopping || GameClock::milliseconds() < wakeAt) return true;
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
  if (!waitForEnd(begun + stopGrace)) {
    script.requestStop();
    if (!waitForEnd(begun + stopPatience)) return false;
  }
  joinThread(scriptThread);
  scriptThread = nullptr;
  return true;
}

}  // namespace Zendrik
