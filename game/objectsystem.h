#ifndef ZENDRIK_OBJECTSYSTEM_H
#define ZENDRIK_OBJECTSYSTEM_H

#include <allegro.h>

#include <queue>
#include <vector>

namespace Zendrik {

class BlockSystem;
class MapSystem;
class Object;
class RealBody;

// The registry of live world objects; it owns them. Objects added while it
// walks its list wait until the end of the frame. It keeps the collision grid
// in step with their boxes and reads the map's bottom edge from the map; both
// are given at construction and outlive it.
class ObjectSystem {
 public:
  ObjectSystem(BlockSystem& blocks, const MapSystem& map) : blocks(blocks), map(map) {}
  ObjectSystem(const ObjectSystem&) = delete;
  ObjectSystem& operator=(const ObjectSystem&) = delete;

  void addObject(Object* o);
  bool removeObject(Object* o);
  // Moves every live object and keeps the block grid in step.
  void moveObjects();
  void drawObjects(BITMAP* dest, int x, int y);
  // Deletes the dead, then registers the objects added during the frame.
  void removeDeadObjects();
  void cleanupObjects();
  int getObjectCount() const { return static_cast<int>(objects.size()); }
  const std::vector<Object*>& getObjects() const { return objects; }
  Object* getObjectById(int id);

 private:
  void moveObject(Object* o);
  // Whether the object has fallen below the map's bottom edge, and if so deals with it.
  bool leftBelowTheMap(Object* o, int mapBottom);
  // Takes the dead out of the list, keeping the order of both.
  std::vector<Object*> takeDead();
  void releaseBody(RealBody* body);
  void deleteObject(Object* o);

  BlockSystem& blocks;
  const MapSystem& map;
  std::vector<Object*> objects;
  bool iterating = false;
  std::queue<Object*> temp;
};

}  // namespace Zendrik

#endif
