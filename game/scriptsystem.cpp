#include "scriptsystem.h"

#include <cstdio>

#include "game.h"
#include "gamebuiltins.h"
#include "lock.h"

namespace Zendrik {

Game* game = nullptr;

namespace {
const char* mainScript = "./script/main.fb";
constexpr int handlerArguments = 3;  // id, x, y

void* threadProcedure(void* data) {
  static_cast<ScriptSystem*>(data)->runScript();
  return nullptr;
}
}  // namespace

ScriptSystem::~ScriptSystem() {
  for (ScriptEvent* e : scriptEvents) delete e;
}

bool ScriptSystem::start() {
  registerBuiltins(script);
  bool loaded = script.load(mainScript);
  if (!loaded) std::printf("Script error: %s\n", script.getLastError().c_str());
  scriptThread = createThread(this, threadProcedure);
  return loaded && scriptThread != nullptr;
}

void ScriptSystem::runScript() {
  std::printf("Script thread running \n");
  if (!script.run("Main")) std::printf("Runtime error: %s\n", script.getLastError().c_str());
  serveEvents();
  std::printf("Script thread ended\n");
  std::fflush(stdout);
  markEnded();
}

void ScriptSystem::serveEvents() {
  ScriptEvent event;
  while (mayWait()) {
    while (mayWait() && takeEvent(event)) handleEvent(script, event);
    sleepSlice(waitSlice);
  }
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
  stateChanged.wait_for(hold, std::min(wanted, waitSlice), [this] { return stopping; });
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
