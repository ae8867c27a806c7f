/*
 * Turns a shot the base weapon accepts into a grenade in flight, starting at the muzzle point and
 * handed to the object system.
 */
#include "grenade.h"

#include "game.h"
#include "grenadethrown.h"

namespace Zendrik {

namespace {
constexpr int clip = 1;
constexpr int pace = 1;          // ticks between throws
constexpr int reloadTicks = 50;
}  // namespace

Grenade::Grenade(Player* owner) : Weapon(owner, "grenade", clip, pace, reloadTicks) {}

bool Grenade::fire(int fireX, int fireY) {
  // A refusal ends the throw before a grenade is created.
  if (!Weapon::fire(fireX, fireY)) return false;
  MapPoint hand = muzzlePoint(fireX, fireY);
  auto* grenade = new GrenadeThrown(owner, hand.x, hand.y, fireX, fireY);
  Game::getInstance().getObjectSystem().addObject(grenade);
  return true;
}

}  // namespace Zendrik
