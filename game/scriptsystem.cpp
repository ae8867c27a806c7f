#include "scriptsystem.h"

namespace Zendrik {

ScriptSystem::~ScriptSystem() {
  for (ScriptEvent* e : scriptEvents) delete e;
}

bool ScriptSystem::start() { return true; }
void ScriptSystem::stop() {}

bool ScriptSystem::raise(const std::string& event, const std::string& name, int x, int y) {
  scriptEvents.push_back(new ScriptEvent{event, name, 0, x, y});
  return true;
}

bool ScriptSystem::raise(const std::string& event, int id, int x, int y) {
  scriptEvents.push_back(new ScriptEvent{event, "", id, x, y});
  return true;
}

}  // namespace Zendrik
