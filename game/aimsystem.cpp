/*
 * Passes position, jumps and drawing on to the one crosshair object it owns, and ties the mouse
 * pointer to that crosshair's position during a move.
 */
#include "aimsystem.h"

#include "frontsight.h"
#include "inputsystem.h"
#include "mapsystem.h"
#include "player.h"
#include "world.h"

namespace Zendrik {

AimSystem::AimSystem(const World& world, InputSystem& pointer)
    : world(world), pointer(pointer), frontSight(new FrontSight) {}

AimSystem::~AimSystem() { delete frontSight; }

void AimSystem::setX(int x) { frontSight->setX(x); }
void AimSystem::setY(int y) { frontSight->setY(y); }
int AimSystem::getX() const { return frontSight->getX(); }
int AimSystem::getY() const { return frontSight->getY(); }

void AimSystem::move() {
  const MapSystem& camera = world.getMap();
  int x = getX();
  int y = getY();
  // Both borders are excluded: with a client width of 800, x from 1 to 799 passes, while 0 and 800
  // leave the pointer alone.
  bool onScreen = x > 0 && x < camera.getClientWidth() && y > 0 && y < camera.getClientHeight();
  const Player* mainPlayer = world.getMainPlayer();
  if (onScreen && mainPlayer != nullptr && mainPlayer->isAlive()) pointer.movePointerTo(x, y);
  // Runs even when the pointer was left alone; the pointer got the position from before this step.
  frontSight->move();
}

void AimSystem::draw(BITMAP* dest) { frontSight->draw(dest); }

void AimSystem::jump(int dist) { frontSight->jump(dist); }

}  // namespace Zendrik
