/*
 * Draws the info bar on an 800 by 600 page and compares the result, pixel by pixel, with the
 * images loaded straight from their files. SetUp makes a standing fighter the main player, so the
 * bar reads whatever drawFor gives that fighter. Each drawing goes to the one shared page, so a
 * test that needs an earlier picture copies it to a bitmap of its own before drawing again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "fighterfixture.h"
#include "infobar.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {

constexpr int barsX = 128;
constexpr int healthY = 52;
constexpr int armourY = 70;

// A weapon with bullets already in its clip and in reserve.
class LoadedWeapon : public Weapon {
 public:
  LoadedWeapon(Player* owner, int clip, int reserve) : Weapon(owner, "gun") {
    bulletCurrent = clip;
    bulletBackup = reserve;
  }
};

class InfoBarTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    bar.initialize();
    bar.show();
    shown = addStandingFighter(300);
    game().setMainPlayer(shown);
  }
  void TearDown() override {
    destroy_bitmap(page);
    for (BITMAP* b : {meter, armourMeter, gunIcon, bulletIcon}) destroy_bitmap(b);
  }
  // The bar drawn on a black page for the main player's values.
  BITMAP* drawFor(int health, int armour) {
    shown->setHealth(health);
    shown->setDefend(armour);
    clear_to_color(page, 0);
    bar.draw(page);
    return page;
  }
  // Whether the page shows `image` at (x, y) in the pixels of `columns` × its height.
  static bool shows(BITMAP* on, BITMAP* image, int x, int y, int columns) {
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < image->h; ++j) {
        int pixel = getpixel(image, i, j);
        // Mask-coloured pixels are skipped, because a masked sprite leaves the backdrop there.
        // Zero columns match without looking, which is what an empty bar needs.
        if (pixel != bitmap_mask_color(image) && !(pixelAt(on, x + i, y + j) == pixelAt(image, i, j))) return false;
      }
    return true;
  }

  InfoBar bar{world()};
  Player* shown = nullptr;
  BITMAP* page = create_bitmap(800, 600);
  BITMAP* meter = load_bitmap("image/gui/blood.bmp", nullptr);
  BITMAP* armourMeter = load_bitmap("image/gui/defend.bmp", nullptr);
  BITMAP* gunIcon = load_bitmap("image/gui/gun.bmp", nullptr);
  BITMAP* bulletIcon = load_bitmap("image/gui/bullet.bmp", nullptr);
};

TEST_F(InfoBarTest, BarsAreSizedFromTheArmourImageAndClamped) {
  const int full = armourMeter->w;
  // The width is the percentage of the image's width, rounded down: at 120 pixels, 37 would give
  // 4440 / 100 = 44. The two INT limits catch a bar that multiplies before it clamps, where the
  // product would overflow.
  const struct {
    int value;
    int width;
  } cases[] = {{100, full}, {50, full / 2}, {37, full * 37 / 100}, {0, 0},
               {150, full}, {-20, 0},       {INT_MAX, full},        {INT_MIN, 0}};
  BITMAP* empty = create_bitmap(800, 600);
  blit(drawFor(0, 0), empty, 0, 0, 0, 0, 800, 600);
  for (const auto& c : cases) {
    drawFor(c.value, c.value);
    EXPECT_TRUE(shows(page, meter, barsX, healthY, c.width)) << c.value;
    EXPECT_TRUE(shows(page, armourMeter, barsX, armourY, c.width)) << c.value;
    // Beyond the bar's end the backdrop shows as with an empty bar.
    for (int y : {healthY, armourY})
      for (int x = barsX + c.width; x < barsX + full; ++x)
        EXPECT_TRUE(pixelAt(page, x, y + 5) == pixelAt(empty, x, y + 5)) << c.value << " at " << x;
  }
  destroy_bitmap(empty);
}

TEST_F(InfoBarTest, AmmunitionAndTheWeaponIconFollowTheSlotInHand) {
  BITMAP* bare = create_bitmap(800, 600);
  blit(drawFor(100, 0), bare, 0, 0, 0, 0, 800, 600);
  // Compares the page with the drawing made before a slot was chosen; both corners are included.
  auto differs = [&](int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y)
        if (!(pixelAt(page, x, y) == pixelAt(bare, x, y))) return true;
    return false;
  };
  shown->setEquipment(EquipGun);
  drawFor(100, 0);
  EXPECT_TRUE(shows(page, gunIcon, 275, 15, gunIcon->w)) << "the icon follows the slot, empty or not";
  EXPECT_FALSE(differs(392, 30, 460, 70)) << "no ammunition without a weapon";

  shown->setWeapon(EquipGun, new LoadedWeapon(shown, 7, 23));
  drawFor(100, 0);
  EXPECT_TRUE(differs(392, 30, 392 + 16, 37)) << "the reserve is printed";
  // Icons stand 8 pixels apart from x 392, so seven bullets end with the one at 392 + 48 = 440,
  // and an eighth would start at 448.
  EXPECT_TRUE(shows(page, bulletIcon, 392 + 8 * 6, 50, bulletIcon->w)) << "the seventh icon at x 440";
  EXPECT_FALSE(differs(392 + 8 * 7, 50, 392 + 8 * 7 + 4, 50 + bulletIcon->h - 1)) << "and no eighth";
  destroy_bitmap(bare);
}

}  // namespace
