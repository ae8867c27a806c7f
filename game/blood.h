#ifndef ZENDRIK_BLOOD_H
#define ZENDRIK_BLOOD_H

#include "realbody.h"

namespace Zendrik {

// One drop spilled by a hit: thrown back against the blow, it falls, lies where
// it lands and is removed after a minute of the game clock.
class Blood : public RealBody {
 public:
  static constexpr ObjectKind kind = BloodKind;

  Blood(int x, int y, const Vector& dir);

  void draw(BITMAP* dest, int x, int y) override;
  void move() override;
  // Drops pass through fighters and land on everything else.
  bool collide(Object* o) override;

  int getRadius() const { return radius; }

 private:
  int radius;
  int color;
  int speed = 5;     // throw factor
  int born;  // game-clock second; the drop's age is counted in the inherited lifetime, in seconds
};

}  // namespace Zendrik

#endif
