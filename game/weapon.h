#ifndef ZENDRIK_WEAPON_H
#define ZENDRIK_WEAPON_H

#include <string>

#include "object.h"

namespace Zendrik {

class Player;

// Weapon slots and weapon codes; the numbers index a fighter's slots.
enum EquipmentType { EquipNone = 0, EquipPistol = 1, EquipGun = 2, EquipGrenade = 3 };

// What every weapon shares: a clip and a reserve, the pacing between shots,
// the reload countdown and the aim angle. A weapon is carried by one fighter,
// which ticks and draws it; it is never registered in the world.
class Weapon : public Object {
 public:
  Weapon(Player* owner, const std::string& name);
  // With its kind's clip capacity, pace between shots and reload length in ticks.
  Weapon(Player* owner, const std::string& name, int clip, int pace, int reloadTicks);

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
  // A negative amount takes bullets away. The reserve stays between 0 and the
  // most for which clip plus reserve still fits an int.
  void addBullets(int v);
  void reduceBullet();

  // The velocity, `speed` pixels per tick long, with which what a weapon fires
  // leaves one point toward another. A target on the start point shows no
  // direction: it then leaves leftward.
  static Vector launchVelocity(int srcX, int srcY, int destX, int destY, float speed);

 protected:
  struct MapPoint {
    int x;
    int y;
  };

  // Where a shot at a map point leaves: half the picture's width from the
  // owner's centre toward the point, or the centre itself when aimed at it.
  MapPoint muzzlePoint(int fireX, int fireY) const;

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
  bool mayReach(const BITMAP* dest, int x, int y) const;
};

}  // namespace Zendrik

#endif
