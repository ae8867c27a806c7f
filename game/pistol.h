#ifndef ZENDRIK_PISTOL_H
#define ZENDRIK_PISTOL_H

#include "firearm.h"

namespace Zendrik {

// The pistol: a slower clip of twenty, a lighter kick.
class Pistol final : public Firearm {
 public:
  explicit Pistol(Player* owner);
};

}  // namespace Zendrik

#endif
