#ifndef ZENDRIK_FIRESTAR_H
#define ZENDRIK_FIRESTAR_H

#include "object.h"

namespace Zendrik {

// The spark where a bullet ended: a yellow ring that grows for ten ticks and
// vanishes. It takes part in no body contacts.
class FireStar : public Object {
 public:
  FireStar(int x, int y);

  void draw(BITMAP* dest, int x, int y) override;
  void move() override;

  int getRadius() const { return radius; }

 private:
  int radius = 1;  // pixels
};

}  // namespace Zendrik

#endif
