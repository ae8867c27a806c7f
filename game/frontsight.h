#ifndef ZENDRIK_FRONTSIGHT_H
#define ZENDRIK_FRONTSIGHT_H

#include "realbody.h"

namespace Zendrik {

// The crosshair body, in screen pixels. A kick gives it a random push and
// spreads its four ticks; it then trembles back and settles by itself. It is
// never registered in the world, so it has no gravity, friction or contacts.
class FrontSight : public RealBody {
 public:
  using RealBody::draw;
  void move() override;
  virtual void draw(BITMAP* dest);
  virtual void jump(int dist);

  int getDivergence() const { return divergence; }
  void setDivergence(int d) { divergence = d; }
  int getTrembling() const { return trembling; }
  void setTrembling(int t) { trembling = t; }

 private:
  void settle();

  int trembling = 0;
  int divergence = 5;         // gap in pixels between the centre and each tick
  int defaultDivergence = 5;
  int maxDivergence = 50;     // above it a kick no longer widens the gap
};

}  // namespace Zendrik

#endif
