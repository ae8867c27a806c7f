#ifndef ZENDRIK_FIREARM_H
#define ZENDRIK_FIREARM_H

#include "weapon.h"

namespace Zendrik {

// A weapon that fires bullets. The rifle and the pistol fire and reload
// alike, set apart only by the constants of their kind.
class Firearm : public Weapon {
 public:
  struct Kind {
    const char* picture;
    int clip;         // bullets
    int pace;         // ticks between shots
    int reloadTicks;
    int kick;         // crosshair push, pixels
    const char* fireSound;
    const char* reloadSound;
  };

  Firearm(Player* owner, const Kind& kind);

  // Plays the reload's sound and starts it, unless one runs already.
  void reload() override;
  // A bullet from the muzzle, its sound, and the crosshair's kick when the
  // main player fires it.
  bool fire(int fireX, int fireY) override;

 private:
  bool isMainPlayersCurrent() const;

  const Kind& kind;
};

}  // namespace Zendrik

#endif
