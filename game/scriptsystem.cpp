#include "scriptsystem.h"

namespace Zendrik {

bool ScriptSystem::start() { return true; }
void ScriptSystem::stop() {}

}  // namespace Zendrik
