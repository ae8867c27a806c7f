#ifndef ZENDRIK_EVENTSYSTEM_H
#define ZENDRIK_EVENTSYSTEM_H

namespace Zendrik {

// Queue of input events, drained once per frame under the game lock.
class EventSystem {
 public:
  void handleEvents();
  void clear();
};

}  // namespace Zendrik

#endif
