#include "grenadethrown.h"

#include "explosion.h"
#include "gameclock.h"
#include "player.h"
#include "objectsystem.h"
#include "soundsystem.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr float throwSpeed = 8;  // pixels per tick
constexpr int fuseSeconds = 2;   // whole seconds, so it burns for just over 1 to 2
constexpr int clinkPause = 5;    // ticks
constexpr int drawnRadius = 5;   // pixels
}  // namespace

// The aim point sets only the direction: how far it goes is up to gravity and the ground.
GrenadeThrown::GrenadeThrown(World& world, Player* p, int srcX, int srcY, int destX, int destY)
    : world(world), owner(p), born(GameClock::seconds()) {
  addKind(kind);
  stickToGround = true;
  setX(srcX).setY(srcY);
  show();
  velocity = Weapon::launchVelocity(srcX, srcY, destX, destY, throwSpeed);
  setLifetime(fuseSeconds);
}

void GrenadeThrown::move() {
  RealBody::move();
  if (hitSoundDelay > 0) --hitSoundDelay;
  if (GameClock::seconds() - born >= lifetime) explode();
}

void GrenadeThrown::explode() {
  world.getObjects().addObject(new Explosion(world, owner, getX(), getY()));
  world.getSounds().playSound("grenade_explode");
  die();
}

void GrenadeThrown::bomb() { lifetime = 0; }

bool GrenadeThrown::passesThrough(const Object* o) const {
  const Player* fighter = kindCast<Player>(o);
  return fighter != nullptr && owner != nullptr && fighter->getColor() == owner->getColor();
}

bool GrenadeThrown::collide(Object* o) {
  if (passesThrough(o)) return false;
  return RealBody::collide(o);
}

// It clinks on landing on anything but a fighter, at most once a pause.
void GrenadeThrown::handleCollision(int side, Object* other) {
  RealBody::handleCollision(side, other);
  if (side != OtherBelow || kindCast<Player>(other) != nullptr || hitSoundDelay > 0) return;
  world.getSounds().playSound("grenade_hitground");
  hitSoundDelay = clinkPause;
}

void GrenadeThrown::draw(BITMAP* dest, int x, int y) {
  circlefill(dest, getX() - x, getY() - y, drawnRadius, makecol(0, 0, 0));
}

}  // namespace Zendrik
