#include "objectsystem.h"

#include "object.h"

namespace Zendrik {

void ObjectSystem::addObject(Object* o) { objects.push_back(o); }

void ObjectSystem::moveObjects() {
  for (Object* o : objects)
    if (!o->isDead()) o->move();
}

void ObjectSystem::drawObjects(BITMAP* dest, int x, int y) {
  for (Object* o : objects)
    if (o->isVisible()) o->draw(dest, x, y);
}

void ObjectSystem::removeDeadObjects() {}

}  // namespace Zendrik
