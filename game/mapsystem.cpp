/*
 * Reads map files into plain records, prepares the pictures and collision map a world is built
 * from, and keeps the camera over the map. A bad header makes the whole map unusable, while a bad
 * piece record costs that piece and those after it. The camera follows an object through
 * moveClient; the client and map sizes must be set before that, because its margins and limits
 * come from them.
 */
#include "mapsystem.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "blocksystem.h"
#include "lock.h"
#include "object.h"

namespace Zendrik {

namespace {
bool readHeader(std::istream& in, MapHeader& h) {
  in >> h.type >> h.width >> h.height >> h.red >> h.green >> h.blue >> h.count;
  // Both limits are inclusive: 32768 x 2048 is exactly the largest area and passes, 32768 x 2049
  // does not. The count is not judged here; zero or a negative one gives a map without pieces.
  return !in.fail() && h.width >= 1 && h.width <= largestMapSide && h.height >= 1 && h.height <= largestMapSide &&
         static_cast<long long>(h.width) * h.height <= largestMapArea;
}

bool withinReach(int position) { return -farthestPiece <= position && position <= farthestPiece; }

bool readPiece(std::istream& in, PieceRecord& p) {
  in >> p.name >> p.layer >> p.type >> p.x >> p.y;
  // The unused fields must still be present and numeric. Once one read fails the later ones do
  // nothing, so the single check below covers the whole record.
  for (int& field : p.unused) in >> field;
  return !in.fail() && withinReach(p.x) && withinReach(p.y);
}
}  // namespace

// The records vector grows only with records actually read, so a count far
// beyond the file's length costs nothing.
MapFile readMapFile(std::istream& in, const std::string& fileName) {
  MapFile map;
  map.hasValidHeader = readHeader(in, map.header);
  if (!map.hasValidHeader) {
    map.problem = "Map file " + fileName + " has no valid header (type, size of 1 to " + std::to_string(largestMapSide) +
                  " pixels a side and " + std::to_string(largestMapArea) + " in all, colour, count); not loaded";
    return map;
  }
  for (int i = 0; i < map.header.count; ++i) {
    PieceRecord record;
    if (!readPiece(in, record)) {
      map.problem = "Map file " + fileName + ": piece record " + std::to_string(i + 1) +
                    " cannot be read or lies too far out; the pieces from it on are left out";
      break;
    }
    map.pieces.push_back(std::move(record));
  }
  return map;
}

MapFile readMapFileAt(const std::string& file) {
  // Opening a stream need not set errno. Clearing it keeps an older error out of the message, and
  // EIO stands in when no reason was left.
  errno = 0;
  std::ifstream in(file);
  if (!in) {
    MapFile map;
    map.problem = "Cannot open map file " + file + ": " + std::strerror(errno != 0 ? errno : EIO);
    return map;
  }
  return readMapFile(in, file);
}

std::string piecePicture(const PieceRecord& piece) { return "image/object/" + piece.name; }

bool isBuilt(const PieceRecord& piece) { return piece.type == SolidPiece || piece.type == DecorationPiece; }

void prepareMap(const MapFile& map, BitmapCache& pictures, BlockSystem& blocks) {
  if (!map.hasValidHeader) return;
  const MapHeader& size = map.header;
  // The work holds references to `blocks` and `size`, so it must be joined before this function
  // returns. When no thread could be started it is already done here, and there is nothing to
  // join.
  std::thread making = runBeside([&blocks, &size] { blocks.prepareCollisionMap(size.width, size.height); });
  std::vector<std::string> files;
  for (const PieceRecord& piece : map.pieces)
    if (isBuilt(piece)) files.push_back(piecePicture(piece));
  pictures.decodeBeside(files);
  if (making.joinable()) making.join();
}

void MapSystem::initialize(int w, int h) {
  mapWidth = w;
  mapHeight = h;
}

// makecol packs the colour for the current colour depth, so the depth must be set before this is
// called.
void MapSystem::setBackgroundColor(int r, int g, int b) { backgroundColor = makecol(r, g, b); }

void MapSystem::draw(BITMAP* dest) { clear_to_color(dest, backgroundColor); }

MapSystem& MapSystem::setClientX(int x) {
  clientX = x;
  return *this;
}

MapSystem& MapSystem::setClientY(int y) {
  clientY = y;
  return *this;
}

MapSystem& MapSystem::setClientWidth(int w) {
  clientWidth = w;
  scrollWidth = w / 2;
  return *this;
}

MapSystem& MapSystem::setClientHeight(int h) {
  clientHeight = h;
  scrollHeight = h / 2;
  return *this;
}

void MapSystem::moveClientTo(int x, int y) {
  clientX = keepInside(follow(x, clientX, clientWidth, scrollWidth), clientWidth, mapWidth);
  clientY = keepInside(follow(y, clientY, clientHeight, scrollHeight), clientHeight, mapHeight);
}

// With a size of 640 and a margin of 320, a point at 500 and a camera at 100 are 400 apart, so the
// camera moves to 500 + 320 - 640 = 180 and the point sits in the middle.
int MapSystem::follow(int point, int client, int size, int margin) {
  if (point - client > size - margin) return point + margin - size;
  if (point - client < margin) return point - margin;
  return client;
}

// The far edge wins over the near one, so a map smaller than the camera is
// shown with its right or bottom edge at the window's edge.
int MapSystem::keepInside(int client, int size, int mapSize) {
  if (client < 0) client = 0;
  // A map 500 wide under a camera 640 wide gives -140.
  if (client + size > mapSize) client = mapSize - size;
  return client;
}

// The object is not owned: it must outlive its use here, or be replaced by another or null first.
MapSystem& MapSystem::setFollowObject(Object* o) {
  followObject = o;
  return *this;
}

void MapSystem::moveClient() {
  if (followObject != nullptr) moveClientTo(followObject->getX(), followObject->getY());
}

bool MapSystem::inClient(int x, int y) const {
  return clientX < x && x < clientX + clientWidth && clientY < y && y < clientY + clientHeight;
}

}  // namespace Zendrik
