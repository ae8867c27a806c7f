// The script system: the level script's thread and the game's script events.
//
// Thread. `start` registers the built-ins, parses "./script/main.fb" and
// starts the script thread, which runs `Main` and then serves the events the
// game raises ("OnKill", "OnPresent"), one handler at a time in the order
// raised, until the game ends. A game without a window calls `start`; the
// window's game calls its two halves, `load` beside its window's set-up and
// `run` once the level is prepared. Once parsed, the engine is used by the
// script thread only; the event queue is shared and always touched under the
// game lock, which the game's raisers (the world's objects, through the world
// context) already hold and the thread takes only to put an event on or take
// it off. Handlers run without the lock, so that their built-ins can take it
// for their own work. Whether the game still runs it asks the function it is
// given.
//
// Waits. The built-ins that wait for the game (`delay`, the fades, speech, a
// scripted move) sleep in slices of at most 100 ms, never holding the lock,
// and end as soon as the game no longer runs or `stop` has begun, which wakes
// them at once.
//
// Turns. A game that repeats exactly (a recording played back, the level
// runner) needs the frames and the script code to meet in the same order each
// time, so under `takeTurnsWithFrames` the script thread never runs beside the
// frames: the main loop or the runner stands the game clock on each frame's
// start and calls `giveTurn`, and the script code runs until it waits,
// when it hands the turn back and names the game time it waits for (a slice,
// or the rest of a delay). Turns are only given once the clock has reached that
// time, so a wait lasts the game time it asks for, and the frames and the
// script code always meet in the same order. While a wait's condition (a
// speech box up, no event queued) still holds at a slice's end, the frames
// look at it themselves and go on without a turn: the script code would do
// nothing but look, and each turn costs two switches between threads.
//
// Shutdown. `stop` is called once the main loop has ended. It wakes the
// waits, lets the running script code go on for a short grace, so that plain
// statements after `endgame` still run, then asks the engine to stop between
// statements. The commands of `system` still running are ended with it, gently
// and then, after the grace, for good. A script stuck where nothing can reach
// it (a message box, a file that never opens) is given up within a second:
// `stop` then returns false and leaves the thread alone, and the game leaves
// without freeing what it uses.

#ifndef ZENDRIK_SCRIPTSYSTEM_H
#define ZENDRIK_SCRIPTSYSTEM_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "vorbicscript.h"

namespace Zendrik {

// Something that happened in the game, for the script function named `event`.
struct ScriptEvent {
  std::string event;
  std::string name;  // carried with the event, not passed to the handler
  int id = 0;
  int x = 0;
  int y = 0;
};

class ScriptSystem {
 public:
  // The longest a wait sleeps before it looks again.
  static constexpr std::chrono::milliseconds waitSlice{100};
  // How long script code may go on after the game has ended before the engine
  // is asked to stop: ample for the plain statements after an `endgame`.
  static constexpr std::chrono::milliseconds stopGrace{200};
  // How long `stop` waits in all before it gives the thread up.
  static constexpr std::chrono::milliseconds stopPatience{700};
  // How long a turn may hold the frames back: script code that never waits
  // would otherwise hold them for ever. The runner gives up on such a script;
  // the window, which must go on drawing, lets it run on beside the frames.
  static constexpr std::chrono::seconds turnPatience{20};
  static constexpr std::chrono::seconds windowTurnPatience{1};
  static constexpr const char* mainScript = "./script/main.fb";

  // `gameRunning` says whether the game still runs; the waits end once it does not.
  explicit ScriptSystem(std::function<bool()> gameRunning) : gameRunning(std::move(gameRunning)) {}
  ~ScriptSystem();
  ScriptSystem(const ScriptSystem&) = delete;
  ScriptSystem& operator=(const ScriptSystem&) = delete;

  // False when the main script failed to load or the thread failed to start;
  // the game goes on either way.
  bool start(const std::string& file = mainScript);
  // The two halves of `start`, for a start that parses beside other work.
  // `load` registers the built-ins and parses: it touches the engine alone,
  // on whichever thread, and reports a script that failed to load. `run`
  // starts the thread, which runs `Main` even then; false when it cannot start.
  bool load(const std::string& file);
  bool run();
  // Before `start` or `run`: the script thread takes turns with the frames.
  void takeTurnsWithFrames();
  // Lets the script code run until it waits for a later game time than the
  // clock's, or ends; `leaving`, looked at while the turn runs, cuts the wait
  // for it short. False when the turn outran `patience`: it then runs on
  // beside the frames until it waits, and the frames meanwhile do not wait
  // for it.
  bool giveTurn(std::chrono::milliseconds patience = turnPatience, const std::function<bool()>& leaving = nullptr);
  // Whether the main script failed to load, or script code stopped on an error.
  bool hasFailed() const { return failed; }
  // True when no thread runs any longer; false when it could not be ended in
  // time and was left running.
  bool stop();

  bool raise(const std::string& event, const std::string& name, int x, int y);
  bool raise(const std::string& event, int id, int x, int y);
  const std::deque<ScriptEvent*>& getScriptEvents() const { return scriptEvents; }
  // For the script thread only, or once it has ended.
  VorbicScript& getScript() { return script; }

  // The body of the script thread.
  void runScript();
  // Hands every queued event to its handler in `engine` as the thread does,
  // until none is left; for code that runs a level script without the thread.
  void handleQueuedEvents(VorbicScript& engine);

  // Whether script code that waits for the game should go on waiting.
  bool mayWait() const;
  // Sleeps `wanted`, at most one slice, cut short when stop begins. Taking
  // turns, it gives the frames the game time `wanted` and then, for as long
  // as `stillWaiting` holds at a slice's end, one slice more: the frames look
  // in place of this thread, which would only have looked and slept again.
  void sleepSlice(std::chrono::milliseconds wanted, std::function<bool()> stillWaiting = nullptr);
  // Called as a wait begins; false when it is not to wait at all. Once the
  // game has ended, the script code runs on through one more wait, which
  // returns at once, and stops at the next: a script that loops over a wait
  // would otherwise spin until the engine is asked to stop, doing more or
  // less work by the machine's speed, and a game played back would end
  // differently from its recording.
  bool beginWait();
  // Sleeps slice by slice while `holds()` is true and waiting may go on.
  template <typename Condition>
  void waitWhile(Condition holds) {
    if (!beginWait()) return;
    while (mayWait() && holds()) sleepSlice(waitSlice, holds);
  }

 private:
  bool takeEvent(ScriptEvent& event);
  void handleEvent(VorbicScript& engine, const ScriptEvent& event);
  void serveEvents();
  void markEnded();
  void awaitFirstTurn();
  void yieldTurn(std::unique_lock<std::mutex>& hold, std::chrono::milliseconds wanted,
                 std::function<bool()> stillWaiting);
  bool isStillWaiting(std::unique_lock<std::mutex>& hold);
  // Whether neither the game nor `stop` has ended the waits; stateMutex is held.
  bool gameGoesOn() const;
  bool hasNoEvent();
  bool waitForEnd(std::chrono::steady_clock::time_point deadline);

  const std::function<bool()> gameRunning;
  void* scriptThread = nullptr;
  VorbicScript script;
  std::deque<ScriptEvent*> scriptEvents;

  // Between `stop` and the script thread: the start of the stop, and the end
  // of the thread's work.
  mutable std::mutex stateMutex;
  std::condition_variable stateChanged;
  bool stopping = false;
  bool ended = false;
  bool takingTurns = false;
  bool scriptsTurn = false;
  int waitsAfterEnd = 0;  // the waits begun once the game had ended
  long long wakeAt = 0;  // game-clock milliseconds the script waits for, taking turns
  std::function<bool()> stillWaiting;  // and the wait's condition, if it has one
  std::atomic<bool> failed{false};
};

}  // namespace Zendrik

#endif
