// libFuzzer target: any text goes to the map file reader, and a file it takes
// is then built the way a load builds it, short of the Game (which needs a
// display): the camera and the block grid get the header's size, so that the
// collision map of every header the reader lets through is really made, and
// every solid piece is registered in the grid without its image.

#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "blocksystem.h"
#include "mapsystem.h"
#include "object.h"

namespace {

void buildWorld(const Zendrik::MapFile& map) {
  const Zendrik::MapHeader& header = map.header;
  Zendrik::MapSystem camera;
  camera.setClientWidth(800).setClientHeight(600);
  camera.initialize(header.width, header.height);
  camera.setBackgroundColor(header.red, header.green, header.blue);
  Zendrik::BlockSystem grid;
  grid.initialize(header.width, header.height);
  std::vector<Zendrik::Object*> pieces;
  for (const Zendrik::PieceRecord& record : map.pieces) {
    if (record.type != Zendrik::SolidPiece && record.type != Zendrik::DecorationPiece) continue;
    auto* piece = new Zendrik::Object;
    piece->setX(record.x).setY(record.y).setLayer(static_cast<MapLayer>(record.layer));
    piece->setCollidable(record.type == Zendrik::SolidPiece).show();
    grid.addObject(piece);
    pieces.push_back(piece);
  }
  for (Zendrik::Object* piece : pieces) {
    grid.getObjectByPosition(piece->getX(), piece->getY());
    camera.moveClientTo(piece->getX(), piece->getY());
  }
  for (Zendrik::Object* piece : pieces) delete piece;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
  set_color_depth(32);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Zendrik::MapFile map = Zendrik::readMapFile(in, "fuzz.map");
  if (map.hasValidHeader) buildWorld(map);
  return 0;
}
