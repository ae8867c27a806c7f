/*
 * Passes position, drawing and jumps on to the one crosshair object it owns, and adds only the
 * pointer update made in each move.
 */
#include "aimsystem.h"

#include "frontsight.h"
#include "game.h"
#include "player.h"

namespace Zendrik {

AimSystem::AimSystem() : frontSight(new FrontSight) {}

AimSystem::~AimSystem() { delete frontSight; }

void AimSystem::setX(int x) { frontSight->setX(x); }
void AimSystem::setY(int y) { frontSight->setY(y); }
int AimSystem::getX() const { return frontSight->getX(); }
int AimSystem::getY() const { return frontSight->getY(); }

void AimSystem::move() {
  Game& game = Game::getInstance();
  MapSystem& camera = game.getMapSystem();
  int x = getX();
  int y = getY();
  // Both bounds are exclusive: with a client width of 800, x passes from 1 to 799, while 0 and 800
  // leave the pointer alone.
  bool onScreen = x > 0 && x < camera.getClientWidth() && y > 0 && y < camera.getClientHeight();
  Player* mainPlayer = game.getMainPlayer();
  if (onScreen && mainPlayer != nullptr && mainPlayer->isAlive()) game.getInputSystem().movePointerTo(x, y);
  // Runs even without a living main player; the pointer was given the position from before this
  // step.
  frontSight->move();
}

void AimSystem::draw(BITMAP* dest) { frontSight->draw(dest); }

void AimSystem::jump(int dist) { frontSight->jump(dist); }

}  // namespace Zendrik
