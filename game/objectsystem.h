#ifndef ZENDRIK_OBJECTSYSTEM_H
#define ZENDRIK_OBJECTSYSTEM_H

#include <allegro.h>

#include <vector>

namespace Zendrik {

class Object;

// The registry of live world objects; it owns them.
class ObjectSystem {
 public:
  void addObject(Object* o);
  void moveObjects();
  void drawObjects(BITMAP* dest, int x, int y);
  void removeDeadObjects();
  int getObjectCount() const { return static_cast<int>(objects.size()); }

 private:
  std::vector<Object*> objects;
};

}  // namespace Zendrik

#endif
