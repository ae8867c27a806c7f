#ifndef ZENDRIK_SCRIPTSYSTEM_H
#define ZENDRIK_SCRIPTSYSTEM_H

#include <deque>
#include <string>

namespace Zendrik {

// Something that happened in the game, for the script function named `event`.
struct ScriptEvent {
  std::string event;
  std::string name;  // carried with the event, not passed to the handler
  int id = 0;
  int x = 0;
  int y = 0;
};

// Room for running the level script on its own thread; for now it queues the
// game's script events for it. The queue is shared by both threads: callers of
// raise hold the game lock.
class ScriptSystem {
 public:
  ScriptSystem() = default;
  ~ScriptSystem();
  ScriptSystem(const ScriptSystem&) = delete;
  ScriptSystem& operator=(const ScriptSystem&) = delete;

  bool start();
  void stop();

  bool raise(const std::string& event, const std::string& name, int x, int y);
  bool raise(const std::string& event, int id, int x, int y);
  const std::deque<ScriptEvent*>& getScriptEvents() const { return scriptEvents; }

 private:
  std::deque<ScriptEvent*> scriptEvents;
};

}  // namespace Zendrik

#endif
