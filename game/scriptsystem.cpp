#include "scriptsystem.h"


#include "gamebuiltins.h"
#include "gameclock.h"
#include "lock.h"
#include "reporter.h"
#include "shellcommand.h"

namespace Zendrik {

namespace {
constexpr int handlerArguments = 3;  // id, x, y
// How often a frame waiting for the script's turn looks whether the player leaves.
constexpr std::chrono::milliseconds leaveLook{10};

void* threadProcedure(void* data) {
  static_cast<ScriptSystem*>(data)->runScript();
  return nullptr;
}
}  // namespace

// The queue owns its events until takeEvent deletes them; those never taken are freed here.
ScriptSystem::~ScriptSystem() {
  for (ScriptEvent* e : scriptEvents) delete e;
}

bool ScriptSystem::start(const std::string& file) {
  bool loaded = load(file);
  // run stands first so that the thread starts even after a failed load; the result is false all
  // the same.
  return run() && loaded;
}

bool ScriptSystem::load(const std::string& file) {
  registerBuiltins(script);
  bool loaded = script.load(file);
  if (!loaded) {
    report(OutputLine, "Script error: %s", script.getLastError().c_str());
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
  report(OutputLine, "Script thread running ");
  if (!script.run("Main")) {
    report(OutputLine, "Runtime error: %s", script.getLastError().c_str());
    failed = true;
  }
  serveEvents();
  report(OutputLine, "Script thread ended");
  markEnded();
}

void ScriptSystem::serveEvents() {
  // mayWait is asked again before each event, so a stop does not have to sit through the rest of a
  // long queue.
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

// Works on the calling thread and ignores mayWait: it ends only when the queue is empty, events
// raised by the handlers included.
void ScriptSystem::handleQueuedEvents(VorbicScript& engine) {
  ScriptEvent event;
  while (takeEvent(event)) handleEvent(engine, event);
}

bool ScriptSystem::takeEvent(ScriptEvent& event) {
  std::lock_guard<std::mutex> hold(gameLock);
  if (scriptEvents.empty()) return false;
  ScriptEvent* front = scriptEvents.front();
  scriptEvents.pop_front();
  // Copied out so that the handler runs after gameLock is released.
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
    report(OutputLine, "%s(%s): %s : %s", e.getFunction().c_str(), e.place().c_str(), e.getError().c_str(),
           e.getDetail().c_str());
    failed = true;
  }
  stack.resize(size);
}

// No lock is taken here although takeEvent pops under gameLock, so the caller must already hold
// it.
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
  return gameGoesOn();
}

bool ScriptSystem::gameGoesOn() const { return !stopping && gameRunning(); }

bool ScriptSystem::beginWait() {
  std::lock_guard<std::mutex> hold(stateMutex);
  if (gameGoesOn()) return true;
  if (++waitsAfterEnd > 1) script.requestStop();
  return false;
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
  // Set before the turn is given away, since giveTurn compares it with the game clock: a wait of
  // 250 begun at 1000 is not looked at before 1250.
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

// A turn still running from an earlier frame outran its patience: the frames
// go on without it until it waits again.
bool ScriptSystem::giveTurn(std::chrono::milliseconds patience, const std::function<bool()>& leaving) {
  std::unique_lock<std::mutex> hold(stateMutex);
  if (scriptThread == nullptr || ended || stopping || scriptsTurn || GameClock::milliseconds() < wakeAt) return true;
  if (isStillWaiting(hold)) {
    wakeAt = GameClock::milliseconds() + waitSlice.count();
    return true;
  }
  scriptsTurn = true;
  stateChanged.notify_all();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!stateChanged.wait_for(hold, leaveLook, [this] { return !scriptsTurn || ended; })) {
    if (leaving && leaving()) return true;
    if (std::chrono::steady_clock::now() < deadline) continue;
    report(OutputLine, "The script ran %g s of wall time without waiting for the game",
           std::chrono::duration<double>(patience).count());
    failed = true;
    return false;
  }
  return true;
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
    // A script taking turns whose frames ran out while the game still runs
    // (the runner's last frame) is waiting for frames that will not come: it
    // ends where it waits, without running on. A game that ended lets it run
    // on as below, in the window and the runner alike.
    if (takingTurns && gameRunning()) script.requestStop();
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
