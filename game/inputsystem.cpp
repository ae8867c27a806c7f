#include "inputsystem.h"

#include <algorithm>

#include "clientnetwork.h"
#include "recorder.h"

namespace Zendrik {

namespace {
constexpr int leftButton = 1;
constexpr int rightButton = 2;

// A control that is not the pointer: a mouse button bit, or a key code.
struct Binding {
  int button;  // button bit, or 0 for a key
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

bool isDown(const ControlState& state, const Binding& b) {
  return b.button != 0 ? (state.buttons & b.button) != 0 : state.keys[b.keyCode];
}
}  // namespace

bool InputSystem::initialize() {
  devicesInstalled = devices.install();
  source = &devices;
  std::fill(std::begin(eventKey), std::end(eventKey), false);
  return devicesInstalled;
}

void InputSystem::initializeWithoutDevices() {
  std::fill(std::begin(eventKey), std::end(eventKey), false);
  source = &noInput;
}

void InputSystem::setSource(InputSource& s) { source = &s; }

bool InputSystem::doInput(long long frame) {
  const ControlState state = source->poll(frame);
  if (recorder != nullptr) recorder->record(frame, state);
  pollPointer(state);
  for (const Binding& b : bindings) {
    if (isDown(state, b))
      pressKey(b.action);
    else
      freeKey(b.action);
  }
  return state.isLeaving() || devicesAskToLeave();
}

void InputSystem::finishRecording(long long frames) {
  if (recorder != nullptr) recorder->finish(frames);
  recorder = nullptr;
}

bool InputSystem::isLeaving() const { return source->isLeaving() || devicesAskToLeave(); }

// Whatever the source, the player at the window can always leave it.
bool InputSystem::devicesAskToLeave() const { return source != &devices && devicesInstalled && devices.isLeaving(); }

void InputSystem::pollPointer(const ControlState& state) {
  if (state.pointerX == oldMouseX && state.pointerY == oldMouseY) return;
  send(AimAction, false, state.pointerX, state.pointerY);
  oldMouseX = state.pointerX;
  oldMouseY = state.pointerY;
}

// Moving the pointer makes the library drop the pointer motion that reaches it
// before the move's own echo. So it is moved only when it is asked to leave the
// place where the poll saw it (a kick of the crosshair, or input that was not
// let through); moving it every frame would swallow the moves the player made
// since the poll.
void InputSystem::movePointerTo(int x, int y) {
  if (x == oldMouseX && y == oldMouseY) return;
  source->movePointer(x, y);
}

void InputSystem::pressKey(EventAction a) {
  if (eventKey[a]) return;
  send(a, true);
  eventKey[a] = true;
}

void InputSystem::freeKey(EventAction a) {
  if (!eventKey[a]) return;
  send(a, false);
  eventKey[a] = false;
}

void InputSystem::send(EventAction a, bool press, int x, int y) {
  sender.sendEvent(Event{0, a, press, x, y});
}

}  // namespace Zendrik
