#include "aiplayer.h"

#include <cstdlib>

#include "blocksystem.h"
#include "mapsystem.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr int firstWait = 50;      // ticks from creation to the first decision
constexpr int decisionPace = 20;   // ticks between decisions
constexpr int dieFaces = 7;
constexpr int shootFaces = 4;      // faces 0…3 shoot, 4 walks, 5 and 6 wait
constexpr int walkFace = 4;
constexpr int spread = 120;        // pixels; side of the square the shots land in
}  // namespace

AIPlayer::AIPlayer(World& world, const std::string& name, const std::string& role)
    : Player(world, name, role), waitTime(firstWait) {
  addKind(kind);
}

void AIPlayer::move() {
  if (!underControl) {
    Object* board = getBoard();
    --waitTime;
    decide(board);
    guardEdge(board);
  }
  Player::move();
  jump(false);
  holdFire();
}

// Without a living target the countdown runs on, and the decision comes on the
// first tick there is one again.
void AIPlayer::decide(Object* board) {
  Player* target = getWorld().getMainPlayer();
  if (waitTime > 0 || target == nullptr || !target->isAlive()) return;
  switch (roll()) {
    case Shoot:
      shootAtMainPlayer();
      break;
    case Walk:
      if (board != nullptr) walkToAnEnd();
      break;
    case Wait:
      break;
  }
  waitTime = decisionPace;
}

AIPlayer::Choice AIPlayer::roll() {
  int face = std::rand() % dieFaces;
  if (face < shootFaces) return Shoot;
  return face == walkFace ? Walk : Wait;
}

// Only a line whose first obstacle is the main player fires: allies of the
// target's colour and any cover in between hold the shot.
void AIPlayer::shootAtMainPlayer() {
  World& world = getWorld();
  if (!world.getMap().inClient(getCentralX(), getCentralY())) return;
  Player* target = world.getMainPlayer();
  BlockSystem& blocks = world.getBlocks();
  int hitX = 0;
  int hitY = 0;
  if (!blocks.checkLineCollision(getColor(), getX(), getY(), target->getCentralX(), target->getCentralY(), &hitX,
                                 &hitY))
    return;
  if (blocks.getObjectByPosition(hitX, hitY) != target) return;
  int ty = target->getCentralY() + std::rand() % spread - spread / 2;
  int tx = target->getCentralX() + std::rand() % spread - spread / 2;
  fire(tx, ty);
}

// The target lies beyond an end of the map, so the walk goes on until the
// edge guard or a bump ends it.
void AIPlayer::walkToAnEnd() {
  int mapWidth = getWorld().getMap().getWidth();
  PlayerAction walk;
  walk.type = ActionMove;
  walk.x = (std::rand() & 1) != 0 ? mapWidth : -mapWidth;
  setAction(walk);
}

// Also stops orders the script gave. A dead fighter is left to its death
// animation, which freezing the walk would cut short.
void AIPlayer::guardEdge(Object* board) {
  if (board == nullptr || !isAlive() || !isPlayerActionOn() || !nearEdgeOf(board)) return;
  stopAction();
  stop();
  setActing(false);
}

bool AIPlayer::nearEdgeOf(const Object* board) const {
  int fromLeft = getX() - board->getX();
  return fromLeft <= getWidth() || fromLeft + 2 * getWidth() > board->getWidth();
}

void AIPlayer::doFire() {
  aim(getFireX(), getFireY());
  Player::doFire();
}

void AIPlayer::doMoveLeft() {
  aim(getCentralX() - getWidth(), getCentralY());
  Player::doMoveLeft();
}

void AIPlayer::doMoveRight() {
  aim(getCentralX() + getWidth(), getCentralY());
  Player::doMoveRight();
}

}  // namespace Zendrik
