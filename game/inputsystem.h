#ifndef ZENDRIK_INPUTSYSTEM_H
#define ZENDRIK_INPUTSYSTEM_H

#include "eventsystem.h"

namespace Zendrik {

// Turns keyboard and mouse state into input events, once per frame and outside
// the game lock: one event per change of a bound control, and an aim event
// whenever the pointer has moved.
class InputSystem {
 public:
  static constexpr int eventKeyCount = 30;

  bool initialize();
  // No keyboard or mouse is installed: whoever drives the game writes the
  // library's key[], mouse_b and pointer position itself, and a move of the
  // pointer is written there too, as the mouse driver's warp would.
  void initializeWithoutDevices();
  void doInput();
  void pressKey(EventAction a);
  void freeKey(EventAction a);
  bool isKeyDown(EventAction a) const { return eventKey[a]; }
  // Puts the pointer at (x, y) unless the last poll saw it there. The poll's
  // record stays, so the next poll turns the move into an aim event.
  void movePointerTo(int x, int y);

 private:
  void pollPointer();
  void send(EventAction a, bool press, int value);

  bool pointerWithoutDevice = false;
  int oldMouseX = 0;
  int oldMouseY = 0;
  bool eventKey[eventKeyCount] = {};  // per action: whether its control was down at the last poll
};

}  // namespace Zendrik

#endif
