#ifndef ZENDRIK_TIMEDINPUT_H
#define ZENDRIK_TIMEDINPUT_H

#include <vector>

#include "inputevent.h"
#include "inputsource.h"

namespace Zendrik {

// Controls changed by a list of timed changes: an input file, a recording
// played back, or a program that drives the game (a test) and makes each
// change as it goes.
class TimedInput final : public InputSource {
 public:
  // What a move of the pointer by the crosshair does. An input file or a
  // program follows it, as the mouse would; a recording holds every place the
  // pointer was polled at, warps included, and is followed only by itself.
  enum PointerMoves { FollowCrosshair, KeepRecorded };

  explicit TimedInput(std::vector<InputEvent> events = {}, PointerMoves moves = FollowCrosshair);

  ControlState poll(long long frame) override;
  void movePointer(int x, int y) override;

  // Makes `event` at once, whatever its frame: the next poll sees it.
  void make(const InputEvent& event);
  // Presses or releases a key or a button, or puts the pointer, at once.
  void setKey(int code, bool down) { make({0, InputEvent::Key, code, down}); }
  void setButton(int bit, bool down) { make({0, InputEvent::Button, bit, down}); }
  void setPointer(int x, int y) { make({0, InputEvent::Pointer, 0, false, x, y}); }
  const ControlState& getState() const { return state; }

 private:
  std::vector<InputEvent> events;  // by frame
  size_t next = 0;                 // the first not yet made
  PointerMoves pointerMoves;
  ControlState state;
};

}  // namespace Zendrik

#endif
