#include <gtest/gtest.h>

#include <climits>

#include "loneworld.h"
#include "player.h"
#include "testsupport.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
// A weapon with given numbers, the rifle's unless told otherwise, which like the
// rifle ignores a reload request while one runs.
class PacedWeapon : public Weapon {
 public:
  PacedWeapon(Player* owner, int clip = 30, int pace = 7, int reloadTicks = 100) : Weapon(owner, "marked") {
    bulletsPerClip = clip;
    fireInterval = pace;
    reloadTime = reloadTicks;
  }
  int reloads = 0;
  void reload() override {
    if (reloading) return;
    ++reloads;
    Weapon::reload();
  }
  void load(int clip, int reserve) {
    bulletCurrent = clip;
    bulletBackup = reserve;
  }
  int getReserve() const { return bulletBackup; }
};

class WeaponTest : public testing::Test {
 protected:
  void SetUp() override {
    // The picture: the upper half red, the lower half blue, pointing right.
    BITMAP* picture = create_bitmap(20, 10);
    rectfill(picture, 0, 0, 19, 4, makecol(255, 0, 0));
    rectfill(picture, 0, 5, 19, 9, makecol(0, 0, 255));
    std::string path = content.file("image/role/tester/marked.bmp");
    writeTextFile(path, "");
    save_bitmap(path.c_str(), picture, nullptr);
    destroy_bitmap(picture);
    CapturedReports quiet;
    owner = new Player(lone.world, "Tester", "tester");
  }
  void TearDown() override { delete owner; }

  // One tick of a fighter holding fire: the attempt comes before the countdown.
  int shotsWhileHeld(PacedWeapon& w, int ticks) {
    int shots = 0;
    for (int t = 0; t < ticks; ++t) {
      if (w.fire(0, 0)) ++shots;
      w.move();
    }
    return shots;
  }

  ScopedContentDir content;
  LoneWorld lone;
  Player* owner = nullptr;
};
}  // namespace

TEST_F(WeaponTest, AnglesFollowTheTargetAroundTheTurn) {
  struct Case {
    int dx, dy, angle;
  };
  const Case cases[] = {{10, 10, 224}, {-10, 10, 160}, {-10, -10, 96}, {10, -10, 32},  {0, 5, 192},
                        {0, -5, 64},   {1, 100, 193},  {100, 1, 256},  {-100, 0, 128}, {100, 0, 0}};
  PacedWeapon w(owner);
  for (const Case& c : cases) {
    w.setTarget(c.dx, c.dy);
    EXPECT_EQ(w.getAngle(), c.angle) << c.dx << ", " << c.dy;
  }
}

TEST_F(WeaponTest, ATargetOnTheCentreKeepsTheAngle) {
  PacedWeapon w(owner);
  w.setTarget(-10, -10);
  w.setTarget(0, 0);
  EXPECT_EQ(w.getAngle(), 96);
}

TEST_F(WeaponTest, ANewlyArmedWeaponReloadsOnItsFirstTick) {
  PacedWeapon w(owner);
  w.addBullets(60);
  EXPECT_EQ(w.getBulletCurrent(), 0);
  EXPECT_EQ(w.getBulletTotal(), 60);
  w.move();
  EXPECT_TRUE(w.isReloading());
  for (int t = 0; t < 99; ++t) w.move();
  EXPECT_EQ(w.getBulletCurrent(), 0);
  w.move();
  EXPECT_EQ(w.getBulletCurrent(), 30);
  EXPECT_EQ(w.getReserve(), 30);
  EXPECT_FALSE(w.isReloading());
}

TEST_F(WeaponTest, HeldFireShootsOnEveryPaceTick) {
  PacedWeapon w(owner);
  w.load(30, 0);
  EXPECT_EQ(shotsWhileHeld(w, 1), 1);
  EXPECT_EQ(shotsWhileHeld(w, 6), 0);
  EXPECT_EQ(shotsWhileHeld(w, 1), 1);
  EXPECT_EQ(shotsWhileHeld(w, 70), 10);
  EXPECT_EQ(w.getBulletCurrent(), 18);
}

TEST_F(WeaponTest, TheShotThatEmptiesTheClipStartsTheReload) {
  PacedWeapon w(owner);
  w.load(1, 10);
  EXPECT_TRUE(w.fire(0, 0));
  EXPECT_EQ(w.reloads, 1);
  EXPECT_TRUE(w.isReloading());
  EXPECT_EQ(shotsWhileHeld(w, 100), 0);
  EXPECT_EQ(w.getBulletCurrent(), 10);
  EXPECT_EQ(w.getReserve(), 0);
}

TEST_F(WeaponTest, ReloadingAFullClipBlocksFiringAndMovesNothing) {
  PacedWeapon w(owner);
  w.load(30, 15);
  w.reload();
  EXPECT_EQ(shotsWhileHeld(w, 100), 0);
  EXPECT_EQ(w.getBulletCurrent(), 30);
  EXPECT_EQ(w.getReserve(), 15);
  EXPECT_TRUE(w.fire(0, 0));
}

TEST_F(WeaponTest, AReloadTakesWhatTheReserveHas) {
  PacedWeapon pistol(owner, 20, 15, 60);
  pistol.load(5, 3);
  pistol.reload();
  for (int t = 0; t < 60; ++t) pistol.move();
  EXPECT_EQ(pistol.getBulletCurrent(), 8);
  EXPECT_EQ(pistol.getReserve(), 0);
}

// Clip plus reserve is what the bar shows: it must stay a count an int can hold.
TEST_F(WeaponTest, AddingBulletsKeepsTheReserveBetweenNothingAndWhatFits) {
  struct Case {
    int clip, reserve, added, reserveAfter;
  };
  const Case cases[] = {{0, 0, 60, 60},
                        {0, 10, -4, 6},
                        {0, 10, -20, 0},
                        {5, 10, INT_MIN, 0},
                        {30, 0, INT_MAX, INT_MAX - 30},
                        {30, INT_MAX - 40, 20, INT_MAX - 30},
                        {0, INT_MAX, 1, INT_MAX}};
  PacedWeapon w(owner);
  for (const Case& c : cases) {
    w.load(c.clip, c.reserve);
    w.addBullets(c.added);
    EXPECT_EQ(w.getReserve(), c.reserveAfter) << c.clip << " + " << c.reserve << " + " << c.added;
    EXPECT_EQ(w.getBulletTotal(), c.clip + c.reserveAfter);
  }
}

TEST_F(WeaponTest, AnEmptyWeaponStaysSilent) {
  PacedWeapon w(owner);
  EXPECT_EQ(shotsWhileHeld(w, 50), 0);
  EXPECT_EQ(w.reloads, 0);
  EXPECT_EQ(w.getBulletTotal(), 0);
}

// Pointing into the left half the picture is flipped, so its red upper half
// stays on top; turned by a quarter clockwise, the upper half lies right.
TEST_F(WeaponTest, PointingLeftDrawsThePictureFlipped) {
  struct Case {
    int dx, dy, angle;
    int redX, redY;  // a pixel that must be red, relative to the centre
  };
  const Case cases[] = {{1, 0, 0, 0, -3},     {0, -1, 64, 3, 0},   {-1, -100, 65, -3, 0},
                        {-1, 0, 128, 0, -3},  {-1, 100, 191, 3, 0}, {0, 1, 192, -3, 0}};
  PacedWeapon w(owner);
  BITMAP* page = create_bitmap(60, 60);
  for (const Case& c : cases) {
    clear_to_color(page, makecol(0, 0, 0));
    w.setTarget(c.dx, c.dy);
    ASSERT_EQ(w.getAngle(), c.angle);
    w.draw(page, 30, 30);
    EXPECT_EQ(pixelAt(page, 30 + c.redX, 30 + c.redY), (Rgb{255, 0, 0})) << c.angle;
  }
  destroy_bitmap(page);
}

// The picture's position reaches the library in 16.16 fixed point: a weapon
// 65536 pixels away must not wrap round onto the page, and one hanging over
// the page's left edge still shows its part on it.
TEST_F(WeaponTest, APictureOffThePageDrawsOnlyWhatLiesOnIt) {
  PacedWeapon w(owner);
  BITMAP* page = create_bitmap(60, 60);
  const Rgb black{0, 0, 0}, red{255, 0, 0};
  for (int far : {65536 + 30, -65536 + 30, INT_MAX, INT_MIN}) {
    clear_to_color(page, makecol(0, 0, 0));
    w.draw(page, far, 30);
    w.draw(page, 30, far);
    for (int x = 0; x < 60; x += 5)
      for (int y = 0; y < 60; y += 5) ASSERT_EQ(pixelAt(page, x, y), black) << far << " at " << x << ", " << y;
  }
  clear_to_color(page, makecol(0, 0, 0));
  w.draw(page, 2, 3);
  EXPECT_EQ(pixelAt(page, 5, 0), red);
  destroy_bitmap(page);
}
