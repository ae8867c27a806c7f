#include "eventsystem.h"

namespace Zendrik {

void EventSystem::handleEvents() {}
void EventSystem::clear() {}

}  // namespace Zendrik
