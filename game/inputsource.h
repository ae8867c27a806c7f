#ifndef ZENDRIK_INPUTSOURCE_H
#define ZENDRIK_INPUTSOURCE_H

#include <allegro.h>

#include <array>

namespace Zendrik {

// The controls as one poll finds them.
struct ControlState {
  std::array<bool, KEY_MAX> keys{};  // by the library's key code
  int buttons = 0;                   // bit 0 left, bit 1 right
  int pointerX = 0;                  // screen pixels
  int pointerY = 0;
  bool closing = false;  // the window's close button was pressed

  bool isLeaving() const { return keys[KEY_ESC] || closing; }
};

// Where the input system's controls come from: the library's devices in the
// window, a timed list of changes (an input file, a recording, or a program
// that drives the game). The input system polls its one source once a frame
// and turns what changed into events, whichever the source.
class InputSource {
 public:
  InputSource() = default;
  virtual ~InputSource() = default;
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // The controls right before frame `frame` (counted from 0) is played.
  virtual ControlState poll(long long frame) = 0;
  // The crosshair takes the pointer with it.
  virtual void movePointer(int x, int y) = 0;
  // Whether the player has asked to leave since the last poll; asked, not
  // taken, by waits that would otherwise keep the next poll back.
  virtual bool isLeaving() const;
};

}  // namespace Zendrik

#endif
