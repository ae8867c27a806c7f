#include "blocksystem.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "player.h"
#include "presentbox.h"
#include "realbody.h"
#include "reporter.h"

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

// The collision map holds outline colours, never pictures. At 32 bits it is
// kept at 24: a quarter less memory for the system to hand over at every map
// load, and a team whose value needs the top byte is outlined in a colour of
// its own, as any team value the map cannot hold is.
int collisionMapDepth() {
  int depth = get_color_depth();
  return depth == 32 ? 24 : depth;
}

// The points the library's line walker (do_line) visits from (x1, y1) to
// (x2, y2), in its order: the major axis steps once per point, the minor one
// to the nearest whole pixel, halves rounded on. Point k is known in closed
// form, so a trace can start where the line enters the map however far out
// script coordinates put its ends; 64 bits hold every step of a line between
// two ints, and 128 bits the products of the closed form.
class LinePoints {
 public:
  LinePoints(int x1, int y1, int x2, int y2) {
    long long dx = static_cast<long long>(x2) - x1;
    long long dy = static_cast<long long>(y2) - y1;
    xMajor = std::llabs(dx) >= std::llabs(dy);
    majorStart = xMajor ? x1 : y1;
    minorStart = xMajor ? y1 : x1;
    majorSign = (xMajor ? dx : dy) >= 0 ? 1 : -1;
    minorSign = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    steps = std::llabs(xMajor ? dx : dy);
    rise = std::llabs(xMajor ? dy : dx);
  }

  long long lastIndex() const { return steps; }
  long long index() const { return current; }

  void seek(long long k) {
    current = k;
    if (steps == 0) {
      minorOffset = remainder = 0;
      return;
    }
    __int128 numerator = static_cast<__int128>(2 * rise) * k + steps;
    minorOffset = static_cast<long long>(numerator / (2 * steps));
    remainder = static_cast<long long>(numerator % (2 * steps));
  }

  void next() {
    ++current;
    remainder += 2 * rise;
    if (remainder >= 2 * steps) {
      remainder -= 2 * steps;
      ++minorOffset;
    }
  }

  long long major() const { return majorStart + majorSign * current; }
  long long minor() const { return minorStart + minorSign * minorOffset; }
  long long x() const { return xMajor ? major() : minor(); }
  long long y() const { return xMajor ? minor() : major(); }

  // The indexes [first, end) of the points inside a w × h map. Each coordinate
  // moves one way only, so they form one run.
  std::pair<long long, long long> insideRun(int w, int h) {
    long long first = std::max(firstIndexWhere([&] { return entered(x(), xSign(), w); }),
                               firstIndexWhere([&] { return entered(y(), ySign(), h); }));
    long long end = std::min(firstIndexWhere([&] { return left(x(), xSign(), w); }),
                             firstIndexWhere([&] { return left(y(), ySign(), h); }));
    return {first, std::max(first, end)};
  }

 private:
  int xSign() const { return xMajor ? majorSign : minorSign; }
  int ySign() const { return xMajor ? minorSign : majorSign; }
  static bool entered(long long c, int sign, int size) { return sign > 0 ? c >= 0 : c < size; }
  static bool left(long long c, int sign, int size) { return sign > 0 ? c >= size : c < 0; }

  // The first index at which a condition that stays true once true holds; one
  // past the last point if never.
  template <typename Holds>
  long long firstIndexWhere(Holds holds) {
    long long low = 0;
    long long high = steps + 1;
    while (low < high) {
      long long middle = low + (high - low) / 2;
      seek(middle);
      if (holds())
        high = middle;
      else
        low = middle + 1;
    }
    return low;
  }

  bool xMajor;
  long long majorStart, minorStart;
  int majorSign, minorSign;
  long long steps;  // points less one
  long long rise;   // minor distance
  long long current = 0;
  long long minorOffset = 0;
  long long remainder = 0;  // of 2 × rise × index + steps over 2 × steps
};

bool reportPoint(const LinePoints& line, int* cx, int* cy) {
  *cx = static_cast<int>(line.x());
  *cy = static_cast<int>(line.y());
  return true;
}
}  // namespace

BlockSystem::~BlockSystem() {
  discard();
  if (preparedMap != nullptr) destroy_bitmap(preparedMap);
}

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
  teams.clear();
  iterating = false;
  if (!fitsTheLibrary(mapw, maph)) {
    report(OutputLine,
           "A collision map of %d x %d pixels cannot be made: the map has no blocks, lines of fire meet nothing", mapw,
           maph);
    return;
  }
  cols = mapw / blockWidth + spareBlocks;
  rows = maph / blockHeight + spareBlocks;
  blocks.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), {});
  blockMap = takePreparedMap(mapw, maph);
  if (blockMap == nullptr) blockMap = makeCollisionMap(mapw, maph);
  if (blockMap == nullptr)
    report(OutputLine, "No memory for a collision map of %d x %d pixels: lines of fire will meet nothing", mapw, maph);
}

void BlockSystem::prepareCollisionMap(int mapw, int maph) {
  BITMAP* made = fitsTheLibrary(mapw, maph) ? makeCollisionMap(mapw, maph) : nullptr;
  std::lock_guard<std::mutex> hold(preparing);
  if (preparedMap != nullptr) destroy_bitmap(preparedMap);
  preparedMap = made;
}

BITMAP* BlockSystem::makeCollisionMap(int mapw, int maph) {
  BITMAP* made = create_bitmap_ex(collisionMapDepth(), mapw, maph);
  if (made != nullptr) clear_to_color(made, 0);
  return made;
}

BITMAP* BlockSystem::takePreparedMap(int mapw, int maph) {
  std::lock_guard<std::mutex> hold(preparing);
  BITMAP* prepared = std::exchange(preparedMap, nullptr);
  if (prepared == nullptr || (prepared->w == mapw && prepared->h == maph)) return prepared;
  destroy_bitmap(prepared);
  return nullptr;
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

// A box without area would still leave a 2 × 2 mark that stops lines in mid
// air, and erasing it would punch holes in floors; an invisible trigger area
// must stop no bullet and block no sight. Both still touch bodies.
bool BlockSystem::marksMap(Object* o, int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return false;
  auto* box = kindCast<PresentBox>(o);
  return box == nullptr || !box->isHidden();
}

int BlockSystem::outlineColour(Object* o) {
  auto* player = kindCast<Player>(o);
  return player != nullptr ? teamOutline(player->getColor()) : blockColor;
}

// A team value that the map uses as a marker (black, the outline white, the
// library's outside), that its depth cannot hold, or that an earlier team
// already took would make fighters unhittable, let bullets through walls or
// merge two teams: such a team gets the first colour nobody has.
int BlockSystem::teamOutline(int team) {
  for (const auto& [value, outline] : teams)
    if (value == team) return outline;
  int outline = team;
  for (int candidate = 1; !isFreeOutline(outline); ++candidate) outline = candidate;
  teams.emplace_back(team, outline);
  return outline;
}

bool BlockSystem::isFreeOutline(int colour) const {
  if (colour == 0 || colour == blockColor || colour == outsideMap) return false;
  int depth = blockMap != nullptr ? bitmap_color_depth(blockMap) : collisionMapDepth();
  if (depth < 32 && (colour < 0 || colour >= 1 << depth)) return false;
  for (const auto& team : teams)
    if (team.second == colour) return false;
  return true;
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
    report(MessageBox, "%s", refusal);
    return false;
  }
  return true;
}

void BlockSystem::addObject(Object* o, int x1, int y1, int x2, int y2) {
  if (!mayChange(o, "You should not addObject while iterating.")) return;
  Listing listing{o, Rect{x1, x2, y1, y2}};
  forEachBlock(x1, y1, x2, y2, [&listing](Block& block) { block.push_back(listing); });
  if (marksMap(o, x1, y1, x2, y2)) outline(x1, y1, x2, y2, outlineColour(o));
}

void BlockSystem::removeObject(Object* o) {
  const Rect& r = o->getRectangle();
  removeObject(o, r.x1, r.y1, r.x2, r.y2);
}

void BlockSystem::removeObject(Object* o, int x1, int y1, int x2, int y2) {
  if (!mayChange(o, "You should not removeObject while iterating.")) return;
  forEachBlock(x1, y1, x2, y2, [o](Block& block) {
    for (size_t i = block.size(); i-- > 0;)
      if (block[i].object == o) {
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  });
  eraseOutline(o, x1, y1, x2, y2);
}

void BlockSystem::removeObjects(const std::vector<Object*>& leaving) {
  std::unordered_set<const Object*> gone;
  std::vector<Block*> listedIn;
  for (Object* o : leaving) {
    if (!mayChange(o, "You should not removeObject while iterating.")) continue;
    gone.insert(o);
    const Rect& r = o->getRectangle();
    forEachBlock(r.x1, r.y1, r.x2, r.y2, [&listedIn](Block& block) { listedIn.push_back(&block); });
    eraseOutline(o, r.x1, r.y1, r.x2, r.y2);
  }
  std::sort(listedIn.begin(), listedIn.end());
  listedIn.erase(std::unique(listedIn.begin(), listedIn.end()), listedIn.end());
  for (Block* block : listedIn)
    block->erase(std::remove_if(block->begin(), block->end(),
                                [&gone](const Listing& l) { return gone.count(l.object) != 0; }),
                 block->end());
}

// Also blackens whatever other outline shares those pixels, until that
// object is registered again.
void BlockSystem::eraseOutline(Object* o, int x1, int y1, int x2, int y2) {
  if (marksMap(o, x1, y1, x2, y2)) outline(x1, y1, x2, y2, makecol(0, 0, 0));
}

bool BlockSystem::checkCollision(Object* o) {
  const Rect& r = o->getRectangle();
  return checkCollision(o, r.x1, r.y1, r.x2, r.y2);
}

bool BlockSystem::checkCollision(Object* o, int x1, int y1, int x2, int y2) {
  iterating = true;
  bool collision = false;
  Mover mover{o, kindCast<RealBody>(o)};
  forEachBlock(x1, y1, x2, y2, [&mover, &collision](Block& block) {
    for (const Listing& other : block) {
      if (other.object == mover.object || !mover.mayTouch(other)) continue;
      if (mover.object->collide(other.object)) collision = true;
      mover.stale = true;
    }
  });
  iterating = false;
  return collision;
}

bool BlockSystem::Mover::mayTouch(const Listing& other) {
  if (stale) {
    box = object->getRectangle();
    board = body != nullptr ? body->getBoard() : nullptr;
    stale = false;
  }
  if (other.object == board) return true;
  return box.touches(other.box) && !(box.isPoint() && other.box.isPoint());
}

// Visits only the map's points and the first point outside it, which stops
// the line unless `col` is -1: no coordinate makes a trace long. Every point
// visited lies in the map or next to it, or is the line's first end, so its
// coordinates fit an int.
bool BlockSystem::checkLineCollision(int col, int x1, int y1, int x2, int y2, int* cx, int* cy) {
  if (blockMap == nullptr) return false;
  int self = teamOutline(col);
  bool outsideStops = col != outsideMap;
  LinePoints line(x1, y1, x2, y2);
  auto [first, end] = line.insideRun(blockMap->w, blockMap->h);
  bool startsOutside = first > 0 || first == end;
  if (startsOutside && outsideStops) {
    line.seek(0);
    return reportPoint(line, cx, cy);
  }
  for (line.seek(first); line.index() < end; line.next()) {
    int pixel = getpixel(blockMap, static_cast<int>(line.x()), static_cast<int>(line.y()));
    if (pixel != 0 && pixel != self) return reportPoint(line, cx, cy);
  }
  if (!outsideStops || end > line.lastIndex()) return false;
  return reportPoint(line, cx, cy);
}

Object* BlockSystem::getObjectByPosition(int x, int y) {
  unsigned row = static_cast<unsigned>(y / blockHeight);
  unsigned col = static_cast<unsigned>(x / blockWidth);
  if (row >= static_cast<unsigned>(rows) || col >= static_cast<unsigned>(cols)) return nullptr;
  iterating = true;
  Object* found = nullptr;
  for (const Listing& listing : blocks[row * static_cast<unsigned>(cols) + col]) {
    Object* o = listing.object;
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

std::vector<Object*> BlockSystem::getBlock(int row, int col) const {
  std::vector<Object*> listed;
  if (row < 0 || row >= rows || col < 0 || col >= cols) return listed;
  for (const Listing& listing : blocks[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)])
    listed.push_back(listing.object);
  return listed;
}

}  // namespace Zendrik
