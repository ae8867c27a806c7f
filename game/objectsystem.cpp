#include "objectsystem.h"

#include <algorithm>
#include <iterator>

#include "blocksystem.h"
#include "mapsystem.h"
#include "object.h"
#include "player.h"
#include "realbody.h"
#include "reporter.h"

namespace Zendrik {

void ObjectSystem::addObject(Object* o) {
  if (iterating) {
    temp.push(o);
    return;
  }
  objects.push_back(o);
  if (o->isCollidable()) blocks.addObject(o);
}

bool ObjectSystem::removeObject(Object* o) {
  if (iterating) {
    report(MessageBox, "You should not remove Object when iterating ..");
    return false;
  }
  auto found = std::find(objects.begin(), objects.end(), o);
  if (found == objects.end()) return false;
  objects.erase(found);
  return true;
}

void ObjectSystem::moveObjects() {
  const int mapBottom = map.getHeight();
  iterating = true;
  for (Object* o : objects)
    if (!o->isDead() && !leftBelowTheMap(o, mapBottom)) moveObject(o);
  iterating = false;
}

// Below the map nothing stops a body's fall: a fighter there is lost and stays
// where it is, so that the script's ids of it still hold; any other body goes.
// Pieces and effects stay where the map or the game put them.
// The position is asked first: every object is, every frame.
bool ObjectSystem::leftBelowTheMap(Object* o, int mapBottom) {
  if (o->getY() <= mapBottom) return false;
  auto* body = kindCast<RealBody>(o);
  if (body == nullptr) return false;
  if (auto* fighter = kindCast<Player>(body))
    fighter->loseBelowTheMap();
  else
    body->die();
  return true;
}

void ObjectSystem::moveObject(Object* o) {
  Rect before = o->getRectangle();
  o->move();
  if (!o->isCollidable() || o->getRectangle() == before) return;
  blocks.removeObject(o, before.x1, before.y1, before.x2, before.y2);
  if (!blocks.checkCollision(o)) {
    // Touching nothing, it has left its board, and what stood on it falls.
    if (RealBody* body = kindCast<RealBody>(o)) releaseBody(body);
  }
  blocks.addObject(o);
}

void ObjectSystem::releaseBody(RealBody* body) {
  if (Player* player = kindCast<Player>(body)) {
    player->setFree(true);
    player->setBoard(nullptr);
  }
  body->releaseRoad();
}

void ObjectSystem::drawObjects(BITMAP* dest, int x, int y) {
  iterating = true;
  for (Object* o : objects)
    if (o->isVisible()) o->draw(dest, x, y);
  iterating = false;
}

// The dead leave the grid together, which costs one pass over each block they
// were in however many die in the frame; they are deleted only then.
void ObjectSystem::removeDeadObjects() {
  iterating = true;
  std::vector<Object*> dead = takeDead();
  std::vector<Object*> listed;
  std::copy_if(dead.begin(), dead.end(), std::back_inserter(listed), [](Object* o) { return o->isCollidable(); });
  // A frame in which no collidable object died leaves the grid alone.
  if (!listed.empty()) blocks.removeObjects(listed);
  for (Object* o : dead) deleteObject(o);
  iterating = false;
  while (!temp.empty()) {
    addObject(temp.front());
    temp.pop();
  }
}

// Most frames nobody dies: the list is only read up to the first death.
std::vector<Object*> ObjectSystem::takeDead() {
  std::vector<Object*> dead;
  auto kept = std::find_if(objects.begin(), objects.end(), [](Object* o) { return o->isDead(); });
  for (auto o = kept; o != objects.end(); ++o) {
    if ((*o)->isDead())
      dead.push_back(*o);
    else
      *kept++ = *o;
  }
  objects.erase(kept, objects.end());
  return dead;
}

void ObjectSystem::cleanupObjects() {
  for (Object* o : objects) deleteObject(o);
  objects.clear();
}

// No body may keep a deleted object as its board.
void ObjectSystem::deleteObject(Object* o) {
  RealBody::freeStandersOf(o);
  delete o;
}

Object* ObjectSystem::getObjectById(int id) {
  for (Object* o : objects)
    if (o->getId() == id) return o;
  return nullptr;
}

}  // namespace Zendrik
