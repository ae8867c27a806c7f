#ifndef ZENDRIK_DEVICEINPUT_H
#define ZENDRIK_DEVICEINPUT_H

#include "inputsource.h"

namespace Zendrik {

// The library's keyboard and mouse, and the window's close button.
//
// The keys, buttons and pointer are read as they stand at the poll, so a key
// pressed and released between two polls is never seen, except Escape: a
// press of Escape, however short, is kept until the next poll, so that the
// player can always leave, however long a frame takes. The close button is
// kept the same way.
class DeviceInput final : public InputSource {
 public:
  // Installs the keyboard and the mouse; false when either failed.
  bool install();

  ControlState poll(long long frame) override;
  void movePointer(int x, int y) override;
  bool isLeaving() const override;

  // What the window's close button calls, on the library's thread.
  static void pressCloseButton();
};

}  // namespace Zendrik

#endif
