#ifndef ZENDRIK_MAPSYSTEM_H
#define ZENDRIK_MAPSYSTEM_H

#include <allegro.h>

namespace Zendrik {

// The map's size and background, and the camera over it.
class MapSystem {
 public:
  void draw(BITMAP* dest);
  int getClientX() const { return clientX; }
  int getClientY() const { return clientY; }
  int getClientWidth() const { return clientWidth; }
  int getClientHeight() const { return clientHeight; }
  MapSystem& setClientWidth(int w);
  MapSystem& setClientHeight(int h);
  void moveClientTo(int x, int y);

 private:
  int clientX = 0;
  int clientY = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  int scrollWidth = 0;
  int scrollHeight = 0;
  int backgroundColor = 0;
};

}  // namespace Zendrik

#endif
