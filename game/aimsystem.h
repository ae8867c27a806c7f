#ifndef ZENDRIK_AIMSYSTEM_H
#define ZENDRIK_AIMSYSTEM_H

#include <allegro.h>

namespace Zendrik {

// Owner of the crosshair.
class AimSystem {
 public:
  void move();
  void draw(BITMAP* dest);
};

}  // namespace Zendrik

#endif
