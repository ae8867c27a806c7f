#ifndef ZENDRIK_INPUTSYSTEM_H
#define ZENDRIK_INPUTSYSTEM_H

#include "deviceinput.h"
#include "eventsystem.h"
#include "timedinput.h"

namespace Zendrik {

class ClientNetwork;
class Recorder;

// Turns the controls of its one input source into input events, once per
// frame and outside the game lock: one event per change of a bound control,
// and an aim event whenever the pointer has moved. The source is the
// library's devices once they are installed, no input at all without them,
// or whatever source is set instead. The events go out through the sender
// it is given.
class InputSystem {
 public:
  static constexpr int eventKeyCount = 30;

  // Sends its events through `sender`, which outlives it.
  explicit InputSystem(ClientNetwork& sender) : sender(sender) {}
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Installs the keyboard and mouse, which become the source.
  bool initialize();
  // No devices: nothing is pressed until another source is set.
  void initializeWithoutDevices();
  // Polls `source` from the next poll on; it must outlive its use.
  void setSource(InputSource& source);
  InputSource& getSource() { return *source; }
  // Each poll's controls go to `recorder` too, from the next poll on.
  void setRecorder(Recorder& r) { recorder = &r; }
  // Completes the recording, if there is one, after `frames` frames.
  void finishRecording(long long frames);
  // One poll, for frame `frame`; true when the player asks to leave (Escape
  // or the close button, from the source or, in the window, the devices).
  bool doInput(long long frame);
  // Whether the player has asked to leave since the last poll.
  bool isLeaving() const;
  void pressKey(EventAction a);
  void freeKey(EventAction a);
  bool isKeyDown(EventAction a) const { return eventKey[a]; }
  // Puts the pointer at (x, y) unless the last poll saw it there. The poll's
  // record stays, so the next poll turns the move into an aim event.
  void movePointerTo(int x, int y);

 private:
  bool devicesAskToLeave() const;
  void pollPointer(const ControlState& state);
  void send(EventAction a, bool press, int x = 0, int y = 0);

  ClientNetwork& sender;
  DeviceInput devices;
  bool devicesInstalled = false;
  TimedInput noInput;
  InputSource* source = &noInput;
  Recorder* recorder = nullptr;
  int oldMouseX = 0;
  int oldMouseY = 0;
  bool eventKey[eventKeyCount] = {};  // per action: whether its control was down at the last poll
};

}  // namespace Zendrik

#endif
