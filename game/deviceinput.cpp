#include "deviceinput.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace Zendrik {

namespace {
// Written by the library's input thread, taken by the poll.
std::atomic<bool> escapePressed{false};
std::atomic<bool> closePressed{false};

// Called with the scan code of each press, and with 0x80 added for each release.
void watchForEscape(int scancode) {
  if (scancode == KEY_ESC) escapePressed = true;
}
END_OF_FUNCTION(watchForEscape)

// Under X11 the library's keyboard set-up takes the locale from the environment
// (setlocale(LC_ALL, "")) and opens the X input method in it; for a UTF-8
// locale that parses the locale's whole compose table, the longest step of our
// start-up. The game reads key states, never composed text, so the method is
// opened in the C locale; the environment is then as the player gave it, and
// the process takes its locale as the library would have left it. Nothing
// else reads the environment yet: the only other thread is the library's timer.
int installKeyboardInCLocale() {
  const char* given = std::getenv("LC_ALL");
  const std::optional<std::string> playersChoice = given != nullptr ? std::optional<std::string>(given) : std::nullopt;
  setenv("LC_ALL", "C", 1);
  const int status = install_keyboard();
  if (playersChoice)
    setenv("LC_ALL", playersChoice->c_str(), 1);
  else
    unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "");
  // A script's numbers read and print the same for every player: under a
  // decimal-comma locale the literal 1.5 would read as 1.
  std::setlocale(LC_NUMERIC, "C");
  return status;
}
}  // namespace

bool DeviceInput::install() {
  const bool keyboardReady = installKeyboardInCLocale() == 0;
  const bool mouseReady = install_mouse() >= 0;
  LOCK_FUNCTION(watchForEscape);
  keyboard_lowlevel_callback = watchForEscape;
  return keyboardReady && mouseReady;
}

ControlState DeviceInput::poll(long long) {
  ControlState state;
  for (int k = 0; k < KEY_MAX; ++k) state.keys[k] = key[k] != 0;
  state.keys[KEY_ESC] = escapePressed.exchange(false) || state.keys[KEY_ESC];
  state.buttons = mouse_b;
  state.pointerX = mouse_x;
  state.pointerY = mouse_y;
  state.closing = closePressed.exchange(false);
  return state;
}

void DeviceInput::movePointer(int x, int y) { position_mouse(x, y); }

bool DeviceInput::isLeaving() const { return escapePressed || closePressed || key[KEY_ESC] != 0; }

void DeviceInput::pressCloseButton() { closePressed = true; }

}  // namespace Zendrik
