#ifndef ZENDRIK_WEAPON_H
#define ZENDRIK_WEAPON_H

#include <string>

#include "object.h"

namespace Zendrik {

class Player;

// What every weapon shares: a clip and a reserve, the pacing between shots,
// the reload countdown and the aim angle. A weapon is carried by one fighter,
// which ticks and draws it; it is never registered in the world.
class Weapon : public Object {
 public:
  Weapon(Player* owner, const std::string& name);

  // Draws the picture turned toward the aim, centred on (x, y) in screen pixels.
  void draw(BITMAP* dest, int x, int y) override;
  void move() override;
  virtual void reload();
  // One attempt to fire at a map point; true when a bullet was spent.
  virtual bool fire(int fireX, int fireY);

  // Points the weapon along the offset from the owner's centre, dy upwards.
  void setTarget(int dx, int dy);
  int getAngle() const { return angle; }
  int getBulletCurrent() const { return bulletCurrent; }
  int getBulletTotal() const { return bulletCurrent + bulletBackup; }
  int getReloadTime() const { return reloadTime; }
  bool isReloading() const { return reloading; }
  Player* getOwner() const { return owner; }
  void setOwner(Player* p) { owner = p; }
  void addBullets(int v) { bulletBackup += v; }
  void reduceBullet();

 protected:
  int angle = 0;  // 256 per turn, 0 pointing right, clockwise on screen
  int dx = 0;
  int dy = 0;
  int bulletCurrent = 0;
  int bulletBackup = 0;
  int reloadTime = 0;
  int interval = 0;  // ticks until the next shot, or until the reload completes
  int fireInterval = 5;
  int bulletsPerClip = 0;
  bool reloading = false;
  Player* owner;

 private:
  void finishReload();
};

}  // namespace Zendrik

#endif
