#include "inputsystem.h"

#include <allegro.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "game.h"

namespace Zendrik {

namespace {
constexpr int leftButton = 1;
constexpr int rightButton = 2;

// A control that is not the pointer: a mouse button bit, or a key code.
struct Binding {
  int button;  // mouse_b bit, or 0 for a key
  int keyCode;
  EventAction action;
};

// Polled in this order after the pointer, and one poll queues its events in
// the same order: the two buttons, then the keys as listed.
const Binding bindings[] = {
    {leftButton, 0, FireAction},         {rightButton, 0, AidAction},
    {0, KEY_A, GoLeftAction},            {0, KEY_D, GoRightAction},
    {0, KEY_W, JumpAction},              {0, KEY_S, SquatAction},
    {0, KEY_R, ReloadAction},            {0, KEY_LSHIFT, RunAction},
    {0, KEY_1, UseGunAction},            {0, KEY_2, UsePistolAction},
    {0, KEY_3, UseKnifeAction},          {0, KEY_4, UseGrenadeAction},
    {0, KEY_Q, QuickSwitchAction},       {0, KEY_B, BuyAction},
    {0, KEY_M, TeamSwitchAction},
};

bool isDown(const Binding& b) { return b.button != 0 ? (mouse_b & b.button) != 0 : key[b.keyCode] != 0; }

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

bool InputSystem::initialize() {
  bool keyboardReady = installKeyboardInCLocale() == 0;
  bool mouseReady = install_mouse() >= 0;
  std::fill(std::begin(eventKey), std::end(eventKey), false);
  return keyboardReady && mouseReady;
}

void InputSystem::initializeWithoutDevices() {
  std::fill(std::begin(eventKey), std::end(eventKey), false);
  pointerWithoutDevice = true;
}

void InputSystem::doInput() {
  pollPointer();
  for (const Binding& b : bindings) {
    if (isDown(b))
      pressKey(b.action);
    else
      freeKey(b.action);
  }
}

// The packed value: x in the upper 16 bits, y in the lower 16.
void InputSystem::pollPointer() {
  int x = mouse_x;
  int y = mouse_y;
  if (x == oldMouseX && y == oldMouseY) return;
  send(AimAction, false, (x << 16) | y);
  oldMouseX = x;
  oldMouseY = y;
}

// Moving the pointer makes the library drop the pointer motion that reaches it
// before the move's own echo. So it is moved only when it is asked to leave the
// place where the poll saw it (a kick of the crosshair, or input that was not
// let through); moving it every frame would swallow the moves the player made
// since the poll.
void InputSystem::movePointerTo(int x, int y) {
  if (x == oldMouseX && y == oldMouseY) return;
  if (!pointerWithoutDevice) {
    position_mouse(x, y);
    return;
  }
  mouse_x = x;
  mouse_y = y;
}

void InputSystem::pressKey(EventAction a) {
  if (eventKey[a]) return;
  send(a, true, 0);
  eventKey[a] = true;
}

void InputSystem::freeKey(EventAction a) {
  if (!eventKey[a]) return;
  send(a, false, 0);
  eventKey[a] = false;
}

void InputSystem::send(EventAction a, bool press, int value) {
  Game::getInstance().getClientNetwork().sendEvent(new Event{0, a, press, value});
}

}  // namespace Zendrik
