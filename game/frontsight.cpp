#include "frontsight.h"

#include <cmath>
#include <cstdlib>

namespace Zendrik {

namespace {
constexpr float restingSpeed = 0.1f;  // pixels per tick
constexpr int closingStep = 2;        // pixels per tick
constexpr int tickLength = 6;         // starWidth, pixels
}  // namespace

void FrontSight::move() {
  settle();
  if (divergence > defaultDivergence) divergence -= closingStep;
  Object::move();
}

// Swings back against its motion by a random share of its speed, each axis on
// its own; the small-component rule of vector addition brings it to rest.
void FrontSight::settle() {
  if (std::fabs(velocity.x) <= restingSpeed && std::fabs(velocity.y) <= restingSpeed) return;
  int shareX = std::rand() % 100;
  int shareY = std::rand() % 100;
  setVelocity(Vector(shareX * -velocity.x / 100, shareY * -velocity.y / 100));
}

void FrontSight::jump(int dist) {
  int span = 2 * dist + 1;
  int vertical = std::rand() % span - dist;
  int horizontal = std::rand() % span - dist;
  addMomentum(Vector(static_cast<float>(horizontal), static_cast<float>(vertical)));
  if (divergence < maxDivergence) divergence += dist;
}

void FrontSight::draw(BITMAP* dest) {
  int x = getX();
  int y = getY();
  int d = divergence;
  int green = makecol(0, 255, 0);
  line(dest, x - d - tickLength, y, x - d, y, green);
  line(dest, x + d, y, x + d + tickLength, y, green);
  line(dest, x, y - d - tickLength, x, y - d, green);
  line(dest, x, y + d, x, y + d + tickLength, green);
}

}  // namespace Zendrik
