#ifndef ZENDRIK_GUN_H
#define ZENDRIK_GUN_H

#include "weapon.h"

namespace Zendrik {

// The rifle: a quick clip of thirty.
class Gun final : public Weapon {
 public:
  explicit Gun(Player* owner);

  void reload() override;
  bool fire(int fireX, int fireY) override;
};

}  // namespace Zendrik

#endif
