#include "realbody.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Zendrik {

namespace {
constexpr float bounceSpeed = 1.0f;  // pixels per frame; faster landings bounce when sticking to ground

template <typename T>
void eraseFirst(std::vector<T*>& list, T* item) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

// Every board with the bodies standing on it, so that an owner deleting an
// object finds its standers without walking the world. Kept by setBoard, the
// one writer of a body's board; used under the game lock only. A floor may
// carry thousands of drops, so a stander leaves it without a search.
using Standers = std::unordered_set<RealBody*>;
std::unordered_map<const Object*, Standers>& standersByBoard() {
  static std::unordered_map<const Object*, Standers> index;
  return index;
}
}  // namespace

RealBody::RealBody() {
  addKind(kind);
  collidable = true;
}

RealBody::~RealBody() {
  setBoard(nullptr);
  for (RealBody* carrier : carriers) eraseFirst(carrier->load, this);
  for (RealBody* body : load) eraseFirst(body->carriers, this);
}

RealBody& RealBody::setMass(int m) {
  mass = m;
  return *this;
}

RealBody& RealBody::setFree(bool f) {
  free = f;
  if (f) setBoard(nullptr);
  return *this;
}

void RealBody::setBoard(Object* o) {
  if (on == o) return;
  auto& index = standersByBoard();
  if (on != nullptr) {
    auto standers = index.find(on);
    standers->second.erase(this);
    if (standers->second.empty()) index.erase(standers);
  }
  on = o;
  if (on != nullptr) index[on].insert(this);
}

void RealBody::freeStandersOf(const Object* board) {
  auto& index = standersByBoard();
  auto standers = index.find(board);
  if (standers == index.end()) return;
  for (RealBody* body : standers->second) {
    body->on = nullptr;
    body->free = true;
  }
  index.erase(standers);
}

void RealBody::addForce(const Vector& f) { acceleration += Vector(f.x / mass, f.y / mass); }

void RealBody::addMomentum(const Vector& p) { velocity += Vector(p.x / mass, p.y / mass); }

void RealBody::releaseRoad() {
  std::vector<RealBody*> released;
  released.swap(load);
  for (RealBody* body : released) {
    eraseFirst(body->carriers, this);
    body->setFree(true);
  }
}

void RealBody::move() {
  Object::move();
  if (free && on == nullptr) acceleration = Vector(0, gravityAccel);
  if (!free && on != nullptr) applyFriction();
}

// Plain arithmetic, not vector addition: the speed never changes sign, and
// the next frame's step snaps what is left below 0.1.
void RealBody::applyFriction() {
  float slowdown = std::min(std::fabs(velocity.x), frictionAccel);
  if (velocity.x < 0)
    velocity.x += slowdown;
  else if (velocity.x > 0)
    velocity.x -= slowdown;
}

// Against its own board an overlap is the resting contact, kept without a
// push-out; no overlap means the body has stepped off.
bool RealBody::collide(Object* o) {
  if (o != on) return Object::collide(o);
  if (getRectangle().touches(o->getRectangle())) return true;
  setFree(true);
  return false;
}

void RealBody::handleCollision(int side, Object* other) {
  switch (side) {
    case OtherOnRight:
    case OtherOnLeft:
      velocity.x = (other->getVelocity().x + velocity.x) / -2;
      break;
    case OtherAbove:
      velocity.y = -velocity.y;
      break;
    case OtherBelow:
      if (stickToGround && std::fabs(velocity.y) > bounceSpeed)
        velocity.y = (other->getVelocity().y + velocity.y) / -2;
      else
        land(other);
      break;
    default:
      break;
  }
}

void RealBody::land(Object* other) {
  velocity.y = 0;
  setBoard(other);
  if (RealBody* board = kindCast<RealBody>(other)) board->carry(this);
  acceleration.zero();
  free = false;
  frictionAccel = other->getFrictionConstant() * gravityAccel;
}

void RealBody::carry(RealBody* body) {
  load.push_back(body);
  body->carriers.push_back(this);
}

}  // namespace Zendrik
