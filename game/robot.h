#ifndef ZENDRIK_ROBOT_H
#define ZENDRIK_ROBOT_H

#include "object.h"

namespace Zendrik {

// The figure that talks to the player from the left edge of the screen.
// It is drawn in screen coordinates and never registered in the world.
class Robot final : public Object {
 public:
  Robot();
};

}  // namespace Zendrik

#endif
