#include "object.h"

namespace Zendrik {

Object::Object() = default;

Object::~Object() {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
  bitmap = nullptr;
}

void Object::draw(BITMAP* dest, int cameraX, int cameraY) {
  if (bitmap != nullptr) draw_sprite(dest, bitmap, getX() - cameraX, getY() - cameraY);
}

Object& Object::setX(int value) {
  x = static_cast<float>(value);
  return *this;
}

Object& Object::setY(int value) {
  y = static_cast<float>(value);
  return *this;
}

Object& Object::show() {
  visible = true;
  return *this;
}

Object& Object::hide() {
  visible = false;
  return *this;
}

bool Object::loadImage(const char* file) {
  BITMAP* image = load_bitmap(file, nullptr);
  if (image == nullptr) {
    allegro_message("Failed to load bitmap %s", file);
    return false;
  }
  if (bitmap != nullptr) destroy_bitmap(bitmap);
  bitmap = image;
  width = image->w;
  height = image->h;
  return true;
}

}  // namespace Zendrik
