#ifndef ZENDRIK_MAPSYSTEM_H
#define ZENDRIK_MAPSYSTEM_H

#include <allegro.h>

namespace Zendrik {

class Object;

// The map's size and background colour, and the camera: the window-sized
// part of the map that is shown.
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
