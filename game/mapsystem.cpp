#include "mapsystem.h"

#include "object.h"

namespace Zendrik {

void MapSystem::initialize(int w, int h) {
  mapWidth = w;
  mapHeight = h;
}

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

int MapSystem::follow(int point, int client, int size, int margin) {
  if (point - client > size - margin) return point + margin - size;
  if (point - client < margin) return point - margin;
  return client;
}

// The far edge wins over the near one, so a map smaller than the camera is
// shown with its right or bottom edge at the window's edge.
int MapSystem::keepInside(int client, int size, int mapSize) {
  if (client < 0) client = 0;
  if (client + size > mapSize) client = mapSize - size;
  return client;
}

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
