#ifndef ZENDRIK_INPUTSYSTEM_H
#define ZENDRIK_INPUTSYSTEM_H

namespace Zendrik {

// Turns keyboard and mouse state into input events, once per frame.
class InputSystem {
 public:
  bool initialize();
  void doInput();
};

}  // namespace Zendrik

#endif
