#include "blocksystem.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "player.h"

namespace Zendrik {

namespace {
// Blocks beyond the map's size, so objects reaching past its right or bottom
// edge are still indexed.
constexpr int spareBlocks = 2;
constexpr int outsideMap = -1;  // what getpixel reads outside a bitmap
// The library works out a bitmap's byte count (plus one byte of padding at 24
// bits) in int: a larger one wraps round, and the library then hands back a
// bitmap with too little memory behind it.
constexpr long long largestBitmapBytes = INT_MAX;

struct CollisionPoint {
  bool collision;
  int x;
  int y;
  int selfColor;
};

// do_line hands its callback only an int, too small for a pointer, so the
// line being traced is reached through this; used under the game lock only.
CollisionPoint* tracedLine = nullptr;

void checkPoint(BITMAP* bitmap, int x, int y, int) {
  CollisionPoint& point = *tracedLine;
  if (point.collision) return;
  int pixel = getpixel(bitmap, x, y);
  if (pixel == 0 || pixel == point.selfColor) return;
  point.collision = true;
  point.x = x;
  point.y = y;
}
}  // namespace

BlockSystem::~BlockSystem() { discard(); }

void BlockSystem::discard() {
  blocks.clear();
  rows = cols = 0;
  if (blockMap != nullptr) destroy_bitmap(blockMap);
  blockMap = nullptr;
}

bool BlockSystem::fitsTheLibrary(int mapw, int maph) {
  long long bytesPerPixel = (get_color_depth() + 7) / 8;
  return mapw >= 1 && maph >= 1 && static_cast<long long>(mapw) * maph < largestBitmapBytes / bytesPerPixel;
}

void BlockSystem::initialize(int mapw, int maph) {
  discard();
  blockColor = makecol(255, 255, 255);
  iterating = false;
  if (!fitsTheLibrary(mapw, maph)) {
    std::printf("A collision map of %d x %d pixels cannot be made: the map has no blocks, lines of fire meet nothing\n",
                mapw, maph);
    return;
  }
  cols = mapw / blockWidth + spareBlocks;
  rows = maph / blockHeight + spareBlocks;
  blocks.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), {});
  blockMap = create_bitmap(mapw, maph);
  if (blockMap != nullptr)
    clear_to_color(blockMap, 0);
  else
    std::printf("No memory for a collision map of %d x %d pixels: lines of fire will meet nothing\n", mapw, maph);
}

// Indexes are unsigned on purpose: a rectangle starting 200 pixels or more
// left of or above the map gets a start index beyond the grid and is skipped.
template <typename Visit>
void BlockSystem::forEachBlock(int x1, int y1, int x2, int y2, Visit visit) {
  unsigned firstRow = static_cast<unsigned>(y1 / blockHeight);
  unsigned lastRow = static_cast<unsigned>(y2 / blockHeight);
  unsigned firstCol = static_cast<unsigned>(x1 / blockWidth);
  unsigned lastCol = static_cast<unsigned>(x2 / blockWidth);
  for (unsigned i = firstRow; i <= lastRow && i < static_cast<unsigned>(rows); ++i)
    for (unsigned j = firstCol; j <= lastCol && j < static_cast<unsigned>(cols); ++j)
      visit(blocks[i * static_cast<unsigned>(cols) + j]);
}

void BlockSystem::outline(int x1, int y1, int x2, int y2, int colour) {
  if (blockMap != nullptr) rect(blockMap, x1, y1, x2 - 1, y2 - 1, colour);
}

void BlockSystem::addObject(Object* o) {
  const Rect& r = o->getRectangle();
  addObject(o, r.x1, r.y1, r.x2, r.y2);
}

// Collision handlers run while the block lists are walked; changing a list
// then would pull it from under the walk.
bool BlockSystem::mayChange(Object* o, const char* refusal) {
  if (!o->isCollidable()) return false;
  if (iterating) {
    allegro_message("%s", refusal);
    return false;
  }
  return true;
}

void BlockSystem::addObject(Object* o, int x1, int y1, int x2, int y2) {
  if (!mayChange(o, "You should not addObject while iterating.")) return;
  forEachBlock(x1, y1, x2, y2, [o](std::vector<Object*>& block) { block.push_back(o); });
  Player* player = dynamic_cast<Player*>(o);
  outline(x1, y1, x2, y2, player != nullptr ? player->getColor() : blockColor);
}

void BlockSystem::removeObject(Object* o) {
  const Rect& r = o->getRectangle();
  removeObject(o, r.x1, r.y1, r.x2, r.y2);
}

void BlockSystem::removeObject(Object* o, int x1, int y1, int x2, int y2) {
  if (!mayChange(o, "You should not removeObject while iterating.")) return;
  forEachBlock(x1, y1, x2, y2, [o](std::vector<Object*>& block) {
    auto found = std::find(block.begin(), block.end(), o);
    if (found != block.end()) block.erase(found);
  });
  outline(x1, y1, x2, y2, makecol(0, 0, 0));
}

bool BlockSystem::checkCollision(Object* o) {
  const Rect& r = o->getRectangle();
  return checkCollision(o, r.x1, r.y1, r.x2, r.y2);
}

bool BlockSystem::checkCollision(Object* o, int x1, int y1, int x2, int y2) {
  iterating = true;
  bool collision = false;
  forEachBlock(x1, y1, x2, y2, [o, &collision](std::vector<Object*>& block) {
    for (Object* other : block)
      if (other != o && o->collide(other)) collision = true;
  });
  iterating = false;
  return collision;
}

bool BlockSystem::checkLineCollision(int col, int x1, int y1, int x2, int y2, int* cx, int* cy) {
  if (blockMap == nullptr) return false;
  CollisionPoint point{false, 0, 0, col};
  tracedLine = &point;
  do_line(blockMap, x1, y1, x2, y2, 0, checkPoint);
  tracedLine = nullptr;
  if (!point.collision) return false;
  *cx = point.x;
  *cy = point.y;
  return true;
}

Object* BlockSystem::getObjectByPosition(int x, int y) {
  unsigned row = static_cast<unsigned>(y / blockHeight);
  unsigned col = static_cast<unsigned>(x / blockWidth);
  if (row >= static_cast<unsigned>(rows) || col >= static_cast<unsigned>(cols)) return nullptr;
  iterating = true;
  Object* found = nullptr;
  for (Object* o : blocks[row * static_cast<unsigned>(cols) + col]) {
    if (o->getX() <= x && x <= o->getX() + o->getWidth() && o->getY() <= y && y <= o->getY() + o->getHeight()) {
      found = o;
      break;
    }
  }
  iterating = false;
  return found;
}

void BlockSystem::draw(BITMAP* dest, int x, int y) {
  if (blockMap != nullptr) blit(blockMap, dest, x, y, 0, 0, dest->w, dest->h);
}

const std::vector<Object*>& BlockSystem::getBlock(int row, int col) const {
  static const std::vector<Object*> none;
  if (row < 0 || row >= rows || col < 0 || col >= cols) return none;
  return blocks[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
}

}  // namespace Zendrik
