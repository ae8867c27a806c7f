#ifndef ZENDRIK_PRESENTBOX_H
#define ZENDRIK_PRESENTBOX_H

#include "realbody.h"

namespace Zendrik {

class World;

// A pick-up placed by the script: the first touch by the living main player
// raises "OnPresent" with the box's id and position, stops the player and
// removes the box. Without a picture it is an invisible trigger area.
class PresentBox final : public RealBody {
 public:
  static constexpr ObjectKind kind = PresentKind;

  // Raises its script event in `world`, which outlives it.
  explicit PresentBox(World& world);

  // Replaces the body's reaction: a box neither bounces nor comes to rest.
  void handleCollision(int side, Object* other) override;

  // An invisible trigger area touches bodies but stops no line of fire.
  bool isHidden() const { return bitmap == nullptr; }

 private:
  World& world;
};

}  // namespace Zendrik

#endif
