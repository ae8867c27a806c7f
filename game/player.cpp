#include "player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "blocksystem.h"
#include "blood.h"
#include "grenadethrown.h"
#include "objectsystem.h"
#include "weapon.h"
#include "world.h"

namespace Zendrik {

namespace {
constexpr int playerMass = 50;
constexpr int fullHealth = 100;
constexpr int headshotDamage = 10;    // a hit on the top row of the box
constexpr float walkMomentum = 10;    // per tick on the ground: 0.2 pixels per tick with mass 50
constexpr float jumpMomentum = 300;   // 6 pixels per tick upwards with mass 50
constexpr float scriptedSpeed = 3;    // pixels per tick
constexpr int facingRight = 0;
constexpr int facingLeft = 1;
constexpr int walkAction = 0;         // its frame 0 is also the standing pose
constexpr int deathAction = 3;
}  // namespace

Player::Player(World& world) : world(world) { initialize(); }

Player::Player(World& world, const std::string& name, const std::string& r) : world(world) {
  initialize();
  setName(name);
  setRole(r);
}

Player::~Player() {
  for (Weapon* w : weapons) delete w;
}

// The random numbers are drawn in a fixed order: id, then red, green, blue.
void Player::initialize() {
  addKind(kind);
  playerName = "NoName";
  playerId = std::rand();
  health = fullHealth;
  kills = 0;
  headshots = 0;
  acting = false;
  mass = playerMass;
  firing = jumping = movingRight = movingLeft = false;
  int red = std::rand() % 255;
  int green = std::rand() % 255;
  int blue = std::rand() % 255;
  color = makecol(red, green, blue);
  playerActionOn = false;
  equipment = EquipNone;
  std::fill(std::begin(weapons), std::end(weapons), nullptr);
}

Player& Player::setName(const std::string& name) {
  playerName = name;
  return *this;
}

Player& Player::setColor(int c) {
  color = c;
  return *this;
}

void Player::setRole(const std::string& r) {
  role = r;
  animation.load(("image/role/" + role + "/config.dat").c_str());
  act(NormalState);
  takeFrameSize();
}

// An empty frame has no size of its own: the fighter keeps the box it had, so a
// damaged frame in a cycle does not make the box jump. Without any frame the
// box stays 0 × 0. A frame of another height, as a falling body's, keeps the
// box's bottom where it rests; what lay on a box grown lower is let go, to
// fall onto it.
void Player::takeFrameSize() {
  int w = animation.getFrameWidth();
  int h = animation.getFrameHeight();
  if (w <= 0 || h <= 0) return;
  width = w;
  if (height > 0 && h != height) {
    position.y += static_cast<float>(height - h);
    if (h < height) releaseRoad();
  }
  height = h;
}

void Player::act(PlayerState st) {
  switch (st) {
    case WalkingState:
      acting = true;
      animation.setAction(walkAction, true);
      break;
    case DyingState:
      acting = true;
      animation.setAction(deathAction, false);
      break;
    case RunningState:
    case JumpingState:
    case ShootingState:
    case SquatingState:
    case DeadState:
      break;
    default:
      acting = false;
      animation.setAction(walkAction);
      break;
  }
  state = st;
}

void Player::moveLeft(bool t) { holdDirection(facingLeft, t); }
void Player::moveRight(bool t) { holdDirection(facingRight, t); }

// Releasing one direction while the other is held turns the fighter about.
void Player::holdDirection(int facing, bool t) {
  if (!isAlive()) return;
  bool& held = facing == facingLeft ? movingLeft : movingRight;
  bool otherHeld = facing == facingLeft ? movingRight : movingLeft;
  held = t;
  if (t) {
    animation.setDirection(facing);
    act(WalkingState);
  } else if (otherHeld) {
    holdDirection(facing == facingLeft ? facingRight : facingLeft, true);
  } else {
    stopMoving();
  }
}

void Player::stopMoving() {
  if (!isAlive()) return;
  act(NormalState);
  movingLeft = movingRight = jumping = firing = false;
}

void Player::fire(int x, int y) {
  firing = true;
  fireX = x;
  fireY = y;
}

void Player::aim(int x, int y) {
  if (!isAlive()) return;
  aimX = x;
  aimY = y;
  if (Weapon* w = getCurrentWeapon()) w->setTarget(x - getCentralX(), getCentralY() - y);
}

void Player::setWeapon(int e, Weapon* w) {
  if (e < 0 || e >= slotCount) {
    delete w;
    return;
  }
  if (weapons[e] == w) return;
  if (weapons[e] != nullptr) {
    delete weapons[e];
    if (e == equipment) equipment = EquipNone;
  }
  weapons[e] = w;
}

Weapon* Player::getWeapon(int e) const { return e >= 0 && e < slotCount ? weapons[e] : nullptr; }

void Player::setAction(const PlayerAction& a) {
  playerAction = a;
  playerActionOn = true;
}

void Player::move() {
  if (acting) {
    animation.nextFrame();
    takeFrameSize();
  }
  if (isAlive()) {
    if (state == WalkingState) {
      if (animation.getDirection() == facingLeft)
        doMoveLeft();
      else
        doMoveRight();
    }
    if (jumping && !free) doJump();
    if (firing) doFire();
    if (playerActionOn) doPlayerAction();
  }
  if (Weapon* w = getCurrentWeapon()) w->move();
  RealBody::move();
}

void Player::doMoveLeft() { stepSideways(-1); }
void Player::doMoveRight() { stepSideways(1); }

// On the ground a step pushes the body; in the air it shifts it a pixel.
void Player::stepSideways(int sign) {
  if (free)
    position.x += static_cast<float>(sign);
  else
    addMomentum(Vector(sign * walkMomentum, 0));
}

void Player::doJump() { addMomentum(Vector(0, -jumpMomentum)); }

void Player::doFire() {
  if (Weapon* w = getCurrentWeapon()) w->fire(fireX, fireY);
}

// The speed is set, not added; the state is left alone, so the walk cycle runs
// on after the order is done until something changes the state.
void Player::doPlayerAction() {
  if (playerAction.type != ActionMove) return;
  float distance = static_cast<float>(playerAction.x) - position.x;
  if (std::fabs(distance) < 1) {
    playerActionOn = false;
    return;
  }
  if (distance > 0)
    walkTowards(std::min(scriptedSpeed, distance), facingRight);
  else
    walkTowards(-std::min(scriptedSpeed, -distance), facingLeft);
}

void Player::walkTowards(float speed, int facing) {
  velocity.x = speed;
  if (acting) return;
  animation.setDirection(facing);
  acting = true;
  animation.setAction(walkAction, true);
}

// Ten at the top row of the box, falling linearly to nothing at the bottom
// edge. Points beyond the box count as its nearest edge; a box without height
// takes no damage.
int Player::damageAt(int y) const {
  if (height <= 0) return 0;
  float fromTop = static_cast<float>(y - getY());
  float share = 1.0f - fromTop / static_cast<float>(height);
  int amount = static_cast<int>(headshotDamage * share);
  return std::clamp(amount, 0, headshotDamage);
}

bool Player::hit(int x, int y, const Vector& dir) {
  int amount = damageAt(y);
  ObjectSystem& objects = world.getObjects();
  for (int i = 0; i < amount; ++i) objects.addObject(new Blood(x, y, dir));
  if (isAlive()) {
    // Saturates: a script may have set any health.
    health = health < std::numeric_limits<int>::min() + amount ? std::numeric_limits<int>::min() : health - amount;
    if (health <= 0) fall(x, y);
  }
  stopMoving();
  return amount == headshotDamage;
}

void Player::hitBy(Player* attacker, int x, int y, const Vector& dir) {
  bool wasAlive = isAlive();
  bool headshot = hit(x, y, dir);
  if (!wasAlive || isAlive() || attacker == nullptr) return;
  attacker->addKills();
  if (headshot) attacker->addHeadshots();
  world.creditKill(*attacker, headshot);
}

void Player::loseBelowTheMap() {
  if (isAlive()) fall(getCentralX(), getY());
}

void Player::fall(int x, int y) {
  world.raise("OnKill", getId(), x, y);
  die();
}

void Player::die() {
  health = 0;
  act(DyingState);
}

bool Player::collide(Object* o) {
  if (kindCast<Blood>(o) != nullptr) return false;
  Player* fighter = kindCast<Player>(o);
  if (fighter != nullptr && !fighter->isAlive()) return false;
  // The grenade lets the thrower through when it moves; so must the thrower.
  GrenadeThrown* grenade = kindCast<GrenadeThrown>(o);
  if (grenade != nullptr && grenade->passesThrough(this)) return false;
  bool touched = RealBody::collide(o);
  // Checked after the contact is resolved: landing on a new floor is no bump.
  if (touched && o != getBoard()) playerActionOn = false;
  return touched;
}

void Player::draw(BITMAP* dest, int x, int y) {
  int shift = footingShift();
  animation.draw(dest, getX() - x + shift, getY() - y);
  if (!isAlive()) return;
  if (Weapon* w = getCurrentWeapon()) w->draw(dest, getCentralX() - x + shift, getCentralY() - y);
}

// The box is wider than the figure drawn in it: resting on a corner, the box
// may reach the board while the drawn feet, or a fallen body, lie beyond it,
// on air. The picture is then drawn that much onto the board, unless another
// piece level with the board carries that end, as where two lengths of ground
// meet. A sole wider than its board is centred on it.
int Player::footingShift() const {
  const Object* board = getBoard();
  if (free || board == nullptr) return 0;
  Sole sole = animation.getSole();
  int left = getX() + sole.left;
  int right = getX() + sole.right;
  int boardLeft = board->getX();
  int boardRight = board->getX() + board->getWidth() - 1;
  int beyondLeft = left < boardLeft && !carriedAt(left) ? boardLeft - left : 0;
  int beyondRight = right > boardRight && !carriedAt(right) ? right - boardRight : 0;
  if (beyondLeft > 0 && beyondRight > 0) return (beyondLeft - beyondRight) / 2;
  return beyondLeft - beyondRight;
}

// Whether a map piece holds the row the box rests on at column x. The map's
// pieces are listed before anything made after the map, so one there is found
// before a body.
bool Player::carriedAt(int x) const {
  Object* below = world.getBlocks().getObjectByPosition(x, getY() + getHeight());
  return below != nullptr && dynamic_cast<RealBody*>(below) == nullptr;
}

}  // namespace Zendrik
