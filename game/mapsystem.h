#ifndef ZENDRIK_MAPSYSTEM_H
#define ZENDRIK_MAPSYSTEM_H

#include <allegro.h>

#include <istream>
#include <string>
#include <vector>

#include "bitmapcache.h"

namespace Zendrik {

class BlockSystem;
class Object;

// The map file: whitespace-separated fields, a header and then `count` piece
// records. Reading it is kept apart from building the world, so that a file is
// judged whole before anything is wiped, and so that the format can be tested
// without a display.

// Pixels on a side; the largest map a level has any use for.
constexpr int largestMapSide = 32768;
// Pixels in all: the collision map costs three bytes a pixel, so a header of a
// few bytes can make a load take 192 MB at most, twice what the largest map
// the benchmarks build (8000 x 4000) takes.
constexpr long long largestMapArea = 1LL << 26;
// Pixels; float positions hold every whole pixel up to here, and boxes built
// from them stay far from the limits of int.
constexpr int farthestPiece = 1 << 24;

enum PieceType { SolidPiece = 0, DecorationPiece = 1 };

struct MapHeader {
  int type = 0;
  int width = 0;
  int height = 0;
  int red = 0;
  int green = 0;
  int blue = 0;
  int count = 0;
};

struct PieceRecord {
  std::string name;
  int layer = 0;
  int type = 0;
  int x = 0;
  int y = 0;
  int unused[4] = {};
};

struct MapFile {
  bool hasValidHeader = false;
  MapHeader header;
  // The records read before the first damaged one, of every type.
  std::vector<PieceRecord> pieces;
  // The first problem, naming the file; empty when there was none.
  std::string problem;
};

// Reads a whole map file from `in`; `fileName` only goes into the problem.
MapFile readMapFile(std::istream& in, const std::string& fileName);
// Opens and reads the map file `file`. One that cannot be opened has no
// valid header, and its problem gives the system's reason.
MapFile readMapFileAt(const std::string& file);
// The picture file of a piece.
std::string piecePicture(const PieceRecord& piece);
// Solid pieces and decoration are built; records of other types are skipped.
bool isBuilt(const PieceRecord& piece);
// Decodes the pictures of the map's pieces into `pictures` and makes its
// collision map in `blocks`, side by side, so that the world can be built
// from the map without reading any file or taking fresh memory: the script
// reads a map beside the frames, and builds it holding the game lock.
void prepareMap(const MapFile& map, BitmapCache& pictures, BlockSystem& blocks);

// The map's size and background colour, and the camera: the window-sized
// part of the map that is shown. It is the one owner of the map's size: the
// world context sets it and cuts the collision grid to it in one step, and
// the registry and the fighters read it here.
class MapSystem {
 public:
  void initialize(int w, int h);
  void setBackgroundColor(int r, int g, int b);
  // Clears the page to the background colour; no map names a background image.
  void draw(BITMAP* dest);
  int getClientX() const { return clientX; }
  int getClientY() const { return clientY; }
  MapSystem& setClientX(int x);
  MapSystem& setClientY(int y);
  int getClientWidth() const { return clientWidth; }
  int getClientHeight() const { return clientHeight; }
  MapSystem& setClientWidth(int w);
  MapSystem& setClientHeight(int h);
  int getWidth() const { return mapWidth; }
  int getHeight() const { return mapHeight; }
  // Keeps (x, y) inside the camera's margins, then the camera inside the map.
  void moveClientTo(int x, int y);
  MapSystem& setFollowObject(Object* o);
  Object* getFollowObject() const { return followObject; }
  void moveClient();
  bool inClient(int x, int y) const;

 private:
  static int follow(int point, int client, int size, int margin);
  static int keepInside(int client, int size, int mapSize);

  int clientX = 0;
  int clientY = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  int mapWidth = 640;
  int mapHeight = 480;
  int scrollWidth = 0;
  int scrollHeight = 0;
  Object* followObject = nullptr;
  int backgroundColor = 0;
};

}  // namespace Zendrik

#endif
