#include "inputsystem.h"

#include <allegro.h>

namespace Zendrik {

bool InputSystem::initialize() {
  bool keyboardReady = install_keyboard() == 0;
  bool mouseReady = install_mouse() >= 0;
  return keyboardReady && mouseReady;
}

void InputSystem::doInput() {}

}  // namespace Zendrik
