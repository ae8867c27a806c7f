/*
 * Turns a shot the base weapon accepts into a bullet, a sound and, for the main player, a
 * crosshair kick; a refused shot does none of these.
 */
#include "firearm.h"

#include "aimsystem.h"
#include "bullet.h"
#include "objectsystem.h"
#include "player.h"
#include "soundsystem.h"
#include "world.h"

namespace Zendrik {

// The kind is kept by reference, so it must outlive the weapon.
Firearm::Firearm(Player* owner, const Kind& kind)
    : Weapon(owner, kind.picture, kind.clip, kind.pace, kind.reloadTicks), kind(kind) {}

bool Firearm::isMainPlayersCurrent() const {
  const Player* mainPlayer = owner->getWorld().getMainPlayer();
  return mainPlayer == owner && owner->getCurrentWeapon() == this;
}

bool Firearm::fire(int fireX, int fireY) {
  if (!Weapon::fire(fireX, fireY)) return false;
  World& world = owner->getWorld();
  if (isMainPlayersCurrent()) world.getCrosshair().jump(kind.kick);
  MapPoint muzzle = muzzlePoint(fireX, fireY);
  world.getObjects().addObject(new Bullet(world, owner, muzzle.x, muzzle.y, fireX, fireY));
  world.getSounds().playSound(kind.fireSound);
  return true;
}

void Firearm::reload() {
  // Without this check, a call during a running reload would play the sound again.
  if (reloading) return;
  owner->getWorld().getSounds().playSound(kind.reloadSound);
  Weapon::reload();
}

}  // namespace Zendrik
