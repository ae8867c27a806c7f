#include "firearm.h"

#include "bullet.h"
#include "game.h"
#include "player.h"

namespace Zendrik {

Firearm::Firearm(Player* owner, const Kind& kind)
    : Weapon(owner, kind.picture, kind.clip, kind.pace, kind.reloadTicks), kind(kind) {}

bool Firearm::isMainPlayersCurrent() const {
  Player* mainPlayer = Game::getInstance().getMainPlayer();
  return mainPlayer == owner && owner->getCurrentWeapon() == this;
}

bool Firearm::fire(int fireX, int fireY) {
  if (!Weapon::fire(fireX, fireY)) return false;
  Game& game = Game::getInstance();
  if (isMainPlayersCurrent()) game.getAimSystem().jump(kind.kick);
  MapPoint muzzle = muzzlePoint(fireX, fireY);
  game.getObjectSystem().addObject(new Bullet(owner, muzzle.x, muzzle.y, fireX, fireY));
  game.getSoundSystem().playSound(kind.fireSound);
  return true;
}

void Firearm::reload() {
  if (reloading) return;
  Game::getInstance().getSoundSystem().playSound(kind.reloadSound);
  Weapon::reload();
}

}  // namespace Zendrik
