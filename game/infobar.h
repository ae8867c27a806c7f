#ifndef ZENDRIK_INFOBAR_H
#define ZENDRIK_INFOBAR_H

#include <allegro.h>

#include <string>
#include <vector>

#include "bitmapcache.h"
#include "weapon.h"

namespace Zendrik {

class Player;
class World;

// The heads-up bar over the top-left of the screen: health and armour bars,
// the reserve and the clip, and the selected weapon, always of the main player.
class InfoBar {
 public:
  // Shows the main player of `world`, which outlives it.
  explicit InfoBar(const World& world) : world(world) {}

  // Beside the setting of the window's mode, before initialize(), which then
  // has most of the bar's pictures decoded already.
  void decodeAhead();
  void initialize();
  void draw(BITMAP* dest);
  void setBlood(int value) { bloodValue = value; }
  void setDefend(int value) { defendValue = value; }
  void setEquipment(int value) { equipment = value; }
  void setBullet(int value) { bulletCount = value; }
  void setBackup(int value) { backupCount = value; }
  void show() { visible = true; }
  void hide() { visible = false; }
  bool isVisible() const { return visible; }

 private:
  struct PictureSlot {
    SharedPicture* picture;
    std::string file;
  };
  std::vector<PictureSlot> pictureSlots();
  std::vector<std::string> pictureFiles();
  void copyValues(const Player& shown, const Weapon* weapon);
  void drawBar(BITMAP* dest, BITMAP* image, int y, int value);
  void drawAmmunition(BITMAP* dest);
  BITMAP* weaponIcon() const;

  const World& world;
  SharedPicture blood;
  SharedPicture defend;
  SharedPicture gun;
  SharedPicture pistol;
  SharedPicture bullet;
  SharedPicture back;
  SharedPicture grenade;
  BitmapCache ahead;
  int bloodValue = 0;
  int defendValue = 0;
  int equipment = EquipNone;
  int bulletCount = 0;
  int backupCount = 0;
  bool visible = false;
};

}  // namespace Zendrik

#endif
