#ifndef ZENDRIK_AIMSYSTEM_H
#define ZENDRIK_AIMSYSTEM_H

#include <allegro.h>

namespace Zendrik {

class FrontSight;
class InputSystem;
class World;

// Owner of the crosshair, which lives in screen pixels for the whole run.
class AimSystem {
 public:
  // Keeps the pointer of `pointer` on the crosshair while the main player of
  // `world` lives; both outlive it.
  AimSystem(const World& world, InputSystem& pointer);
  ~AimSystem();
  AimSystem(const AimSystem&) = delete;
  AimSystem& operator=(const AimSystem&) = delete;

  void setX(int x);
  void setY(int y);
  int getX() const;
  int getY() const;
  // Has the input unit keep the mouse pointer on the crosshair while the main
  // player lives, so that recoil really moves the aim; then lets it settle.
  void move();
  void draw(BITMAP* dest);
  void jump(int dist);
  int getStyle() const { return style; }
  void setStyle(int s) { style = s; }
  FrontSight& getFrontSight() { return *frontSight; }

 private:
  const World& world;
  InputSystem& pointer;
  int style = 0;
  FrontSight* frontSight;
};

}  // namespace Zendrik

#endif
