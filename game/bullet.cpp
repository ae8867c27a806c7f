/*
 * Flies a shot to an end point fixed in the constructor and delivers its blow there. Each tick
 * moves the position a full step; once either axis has passed the end point, the step is cut back,
 * the shot dies and strike hands the blow to a fighter at that point.
 */
#include "bullet.h"

#include "blocksystem.h"
#include "firestar.h"
#include "objectsystem.h"
#include "player.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr float bulletSpeed = 100;  // pixels per tick

// Reaching the end point exactly is not passing it: that happens a tick later.
bool passed(float position, int end, float speed) {
  return speed < 0 ? position < static_cast<float>(end) : position > static_cast<float>(end);
}
}  // namespace

Bullet::Bullet(World& world, Player* p, int srcX, int srcY, int aimX, int aimY)
    : world(world), destX(aimX), destY(aimY), owner(p) {
  setX(srcX).setY(srcY);
  int metX = 0;
  int metY = 0;
  BlockSystem& blocks = world.getBlocks();
  if (blocks.checkLineCollision(owner->getColor(), srcX, srcY, aimX, aimY, &metX, &metY)) {
    destX = metX;
    destY = metY;
  }
  show();
  flight = Weapon::launchVelocity(srcX, srcY, destX, destY, bulletSpeed);
  velocity = flight;
}

void Bullet::move() {
  Vector previous = position;
  position += velocity;
  if (passed(position.x, destX, velocity.x)) {
    die();
    // From 250 towards 300 at 100 the position reads 350, so the step becomes 50; had it stood
    // exactly on 300, the step would become 0.
    velocity.x = static_cast<float>(destX) - previous.x;
  }
  if (passed(position.y, destY, velocity.y)) {
    die();
    velocity.y = static_cast<float>(destY) - previous.y;
  }
  // Waits until both axes are cut, since the blow's direction is taken from the velocity and both
  // axes may pass in the same tick.
  if (dead) strike();
}

void Bullet::strike() {
  setX(destX).setY(destY);
  world.getObjects().addObject(new FireStar(destX, destY));
  Player* struck = kindCast<Player>(world.getBlocks().getObjectByPosition(destX, destY));
  if (struck == nullptr || struck == owner) return;
  struck->hitBy(owner, destX, destY, blowDirection());
}

Vector Bullet::blowDirection() const {
  Vector blow = velocity.getMagnitude() > 0 ? velocity : flight;
  blow.normalize();
  return blow;
}

void Bullet::draw(BITMAP* dest, int x, int y) {
  int fromX = static_cast<int>(position.x - velocity.x - static_cast<float>(x));
  int fromY = static_cast<int>(position.y - velocity.y - static_cast<float>(y));
  line(dest, fromX, fromY, getX() - x, getY() - y, makecol(255, 255, 255));
}

}  // namespace Zendrik
