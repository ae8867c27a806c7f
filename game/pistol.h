#ifndef ZENDRIK_PISTOL_H
#define ZENDRIK_PISTOL_H

#include "weapon.h"

namespace Zendrik {

// The pistol: a slower clip of twenty, a lighter kick.
class Pistol final : public Weapon {
 public:
  explicit Pistol(Player* owner);

  void reload() override;
  bool fire(int fireX, int fireY) override;
};

}  // namespace Zendrik

#endif
