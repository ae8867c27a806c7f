#ifndef ZENDRIK_BLOCKSYSTEM_H
#define ZENDRIK_BLOCKSYSTEM_H

#include <allegro.h>

#include <mutex>
#include <utility>
#include <vector>

#include "object.h"

namespace Zendrik {

class RealBody;

// The spatial index of collidable objects, cut into square blocks, and the
// collision map on which their boxes are outlined for tracing lines of fire:
// white for ordinary objects, one colour per team for fighters, so that a
// team's own lines pass its members.
//
// Battles fill blocks with thousands of blood drops, boxes without width and
// height (points) that lie where they landed, and a script may crowd
// thousands of fighters into one place. Three things keep them cheap:
// - A contact test asks a listed object only when it can matter: only when
//   its box touches the mover's, and a point never touches another point (two
//   boxes without extent cannot overlap by more than the one-pixel touch that
//   counts as no contact). Only the mover's board is always asked, since
//   finding it left behind sets the mover free. This is read off the box each
//   object was registered with, which is its box: an object's box changes
//   only while the registry moves it, with the object out of the grid. The
//   candidates asked are asked as before, in the same order.
// - An object is listed once per block, and a mover is appended when it is
//   registered again, so removal looks for it from the end of the list.
// - The dead leave together: one pass over each block they were listed in.
class BlockSystem {
 public:
  BlockSystem() = default;
  ~BlockSystem();
  BlockSystem(const BlockSystem&) = delete;
  BlockSystem& operator=(const BlockSystem&) = delete;

  // Discards the previous grid and collision map. A size the library cannot
  // make a bitmap of leaves neither, as before the first map.
  void initialize(int mapw, int maph);
  // Makes the collision map that initialize() of this size then takes, so
  // that its making, mostly the system's handing over of fresh memory, can run
  // beside other work, such as decoding the map's pictures. Any thread may
  // call it while the grid is in use.
  void prepareCollisionMap(int mapw, int maph);
  void addObject(Object* o);
  void addObject(Object* o, int x1, int y1, int x2, int y2);
  void removeObject(Object* o);
  void removeObject(Object* o, int x1, int y1, int x2, int y2);
  // Unregisters each object by its current box, as removeObject(o) does.
  void removeObjects(const std::vector<Object*>& leaving);
  bool checkCollision(Object* o);
  bool checkCollision(Object* o, int x1, int y1, int x2, int y2);
  // Walks the line over the collision map, as the library's line walker
  // would, to its first hit; the outline of team `col` lets it pass, and so do
  // points outside the map when `col` is -1.
  bool checkLineCollision(int col, int x1, int y1, int x2, int y2, int* cx, int* cy);
  Object* getObjectByPosition(int x, int y);
  void draw(BITMAP* dest, int x, int y);
  BITMAP* getBlockMap() { return blockMap; }
  int getRows() const { return rows; }
  int getCols() const { return cols; }
  // The objects listed in a block, in order of registration; none outside the grid.
  std::vector<Object*> getBlock(int row, int col) const;
  void cleanup() {}

 private:
  // A block's entry: the object and the box it was registered with.
  struct Listing {
    Object* object;
    Rect box;
  };
  // The object under a contact test. Its box and board are read when the first
  // candidate needs them, and again after a contact, which may push it or give
  // it a new board.
  struct Mover {
    bool mayTouch(const Listing& other);

    Object* object;
    const RealBody* body;  // null when it is no body
    Rect box{};
    const Object* board = nullptr;
    bool stale = true;
  };
  using Block = std::vector<Listing>;

  // Calls visit(list) for every block list of the rectangle's block range.
  template <typename Visit>
  void forEachBlock(int x1, int y1, int x2, int y2, Visit visit);
  void eraseOutline(Object* o, int x1, int y1, int x2, int y2);
  // Whether the library can make a collision map of this size, judged at the
  // current colour depth, which takes no fewer bytes a pixel than the map.
  static bool fitsTheLibrary(int mapw, int maph);
  // A blank collision map, or null when there is no memory for it.
  static BITMAP* makeCollisionMap(int mapw, int maph);
  // The prepared map if it has this size, else null; none is left prepared.
  BITMAP* takePreparedMap(int mapw, int maph);
  bool mayChange(Object* o, const char* refusal);
  bool marksMap(Object* o, int x1, int y1, int x2, int y2);
  int outlineColour(Object* o);
  int teamOutline(int team);
  bool isFreeOutline(int colour) const;
  void outline(int x1, int y1, int x2, int y2, int colour);
  void discard();

  int blockWidth = 200;
  int blockHeight = 200;
  int rows = 0;
  int cols = 0;
  bool iterating = false;
  std::vector<Block> blocks;  // rows * cols lists, row by row
  BITMAP* blockMap = nullptr;
  BITMAP* preparedMap = nullptr;  // under preparing
  std::mutex preparing;
  int blockColor = 0;
  std::vector<std::pair<int, int>> teams;  // team value and its outline colour, in order of first use
};

}  // namespace Zendrik

#endif
