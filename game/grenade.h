#ifndef ZENDRIK_GRENADE_H
#define ZENDRIK_GRENADE_H

#include "weapon.h"

namespace Zendrik {

// Hand grenades, one at a time: each throw empties the clip of one, and every
// attempt while it is empty starts the reload afresh, so a held control throws
// once and the next grenade comes only after it has been let go. Silent, and
// the crosshair does not kick.
class Grenade final : public Weapon {
 public:
  explicit Grenade(Player* owner);

  bool fire(int fireX, int fireY) override;
};

}  // namespace Zendrik

#endif
