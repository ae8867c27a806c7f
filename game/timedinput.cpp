/*
 * Replays events by frame into one held control state, which each poll brings up to date and
 * copies out.
 */
#include "timedinput.h"

#include <utility>

namespace Zendrik {

TimedInput::TimedInput(std::vector<InputEvent> events, PointerMoves moves)
    : events(std::move(events)), pointerMoves(moves) {}

ControlState TimedInput::poll(long long frame) {
  // An event with a later frame holds back those behind it, so the list must be in frame order.
  for (; next < events.size() && events[next].frame <= frame; ++next) make(events[next]);
  ControlState polled = state;
  // One poll reports a close; keys and buttons stay until changed.
  state.closing = false;
  return polled;
}

void TimedInput::movePointer(int x, int y) {
  if (pointerMoves == KeepRecorded) return;
  state.pointerX = x;
  state.pointerY = y;
}

void TimedInput::make(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Key:
      if (event.code > 0 && event.code < KEY_MAX) state.keys[event.code] = event.down;
      break;
    case InputEvent::Button:
      // Releasing code 4 from buttons 5 leaves 1.
      state.buttons = event.down ? (state.buttons | event.code) : (state.buttons & ~event.code);
      break;
    case InputEvent::Pointer:
      state.pointerX = event.x;
      state.pointerY = event.y;
      break;
    case InputEvent::Close:
      state.closing = true;
      break;
  }
}

}  // namespace Zendrik
