#ifndef ZENDRIK_OBJECT_H
#define ZENDRIK_OBJECT_H

#include <allegro.h>

namespace Zendrik {

// Everything that lives in the world derives from Object.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual void draw(BITMAP* dest, int x, int y);
  virtual void move() {}

  int getX() const { return static_cast<int>(x + 0.5f); }
  int getY() const { return static_cast<int>(y + 0.5f); }
  Object& setX(int value);
  Object& setY(int value);
  int getWidth() const { return width; }
  int getHeight() const { return height; }
  int getCentralX() const { return getX() + width / 2; }
  int getCentralY() const { return getY() + height / 2; }
  Object& show();
  Object& hide();
  bool isVisible() const { return visible; }
  bool isDead() const { return dead; }
  bool loadImage(const char* file);

 protected:
  BITMAP* bitmap = nullptr;
  int width = 0;
  int height = 0;
  bool visible = false;
  bool dead = false;
  float x = 0;
  float y = 0;
};

}  // namespace Zendrik

#endif
