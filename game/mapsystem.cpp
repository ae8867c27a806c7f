#include "mapsystem.h"

namespace Zendrik {

void MapSystem::draw(BITMAP* dest) { clear_to_color(dest, backgroundColor); }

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

void MapSystem::moveClientTo(int, int) {}

}  // namespace Zendrik
