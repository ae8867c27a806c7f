#ifndef ZENDRIK_GUN_H
#define ZENDRIK_GUN_H

#include "firearm.h"

namespace Zendrik {

// The rifle: a quick clip of thirty.
class Gun final : public Firearm {
 public:
  explicit Gun(Player* owner);
};

}  // namespace Zendrik

#endif
