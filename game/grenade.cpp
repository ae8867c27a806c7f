/*
 * A throw goes ahead only if the base class accepts the shot; a new GrenadeThrown then enters the
 * world's objects at the muzzle point, aimed at the given spot.
 */
#include "grenade.h"

#include "grenadethrown.h"
#include "objectsystem.h"
#include "player.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr int clip = 1;
constexpr int pace = 1;          // ticks between throws
constexpr int reloadTicks = 50;
}  // namespace

Grenade::Grenade(Player* owner) : Weapon(owner, "grenade", clip, pace, reloadTicks) {}

bool Grenade::fire(int fireX, int fireY) {
  if (!Weapon::fire(fireX, fireY)) return false;
  MapPoint hand = muzzlePoint(fireX, fireY);
  World& world = owner->getWorld();
  world.getObjects().addObject(new GrenadeThrown(world, owner, hand.x, hand.y, fireX, fireY));
  return true;
}

}  // namespace Zendrik
