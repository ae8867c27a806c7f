#include <gtest/gtest.h>

#include <cstdlib>

#include "blood.h"
#include "bullet.h"
#include "combatfixture.h"
#include "firestar.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
// Four standing fighters, each box 36 wide and 60 tall with its top at y 441:
// the shooter at x 100, its ally at 250 and two enemies at 400 and 550.
class BulletTest : public CombatTest {
 protected:
  static constexpr int boxTop = floorTop - fighterHeight + 1;
  static constexpr int boxMiddle = boxTop + fighterHeight / 2;

  void SetUp() override {
    CombatTest::SetUp();
    shooter = addStandingFighter(100);
    ally = addStandingFighter(250);
    enemies[0] = addStandingFighter(400);
    enemies[1] = addStandingFighter(550);
    recolour(shooter, makecol(40, 200, 40));
    recolour(ally, makecol(40, 200, 40));
    for (Player* enemy : enemies) recolour(enemy, makecol(220, 40, 40));
    ASSERT_EQ(enemies[0]->getY(), boxTop);
  }
  Bullet* shoot(int srcX, int srcY, int aimX, int aimY) {
    auto* b = new Bullet(world(), shooter, srcX, srcY, aimX, aimY);
    objects().addObject(b);
    return b;
  }
  // Frames until the bullet has struck and been removed.
  void runToImpact(Bullet* b) {
    int id = b->getId();
    for (int frames = 0; objects().getObjectById(id) != nullptr && frames < 100; ++frames) runFrames(1);
  }
  int scriptEventCount() { return static_cast<int>(game().getScriptSystem().getScriptEvents().size()); }

  Player* shooter = nullptr;
  Player* ally = nullptr;
  Player* enemies[2] = {};
};
}  // namespace

// A kill changes the fighter's frames and so its box: the rows that kill come
// last. Each shot from above takes a column of its own, where its drops fall.
TEST_F(BulletTest, EndsAtTheFirstOutlineOfAnotherColourAndHitsWhoIsThere) {
  struct Case {
    const char* name;
    int target;  // which enemy
    int targetHealth;
    int srcX, srcY, aimX, aimY;
    int endX, endY;
    int allyAfter, targetAfter;
    int kills, headshots;
  };
  const Case cases[] = {
      {"empty air", 0, 100, 150, 300, 350, 300, 350, 300, 100, 100, 0, 0},
      {"through the ally to the enemy's side", 0, 100, 150, boxMiddle, 600, boxMiddle, 400, boxMiddle, 100, 95, 0, 0},
      {"on the ally's inside", 0, 100, 150, boxMiddle, 268, boxMiddle, 268, boxMiddle, 95, 100, 0, 0},
      {"inside the shooter's box", 0, 100, 150, boxMiddle, 110, boxMiddle, 110, boxMiddle, 100, 100, 0, 0},
      {"a corpse", 0, 0, 406, 300, 406, 600, 406, boxTop, 100, 0, 0, 0},
      {"a headshot that does not kill", 0, 100, 418, 300, 418, 600, 418, boxTop, 100, 90, 0, 0},
      {"a killing body shot", 1, 5, 700, boxMiddle, 500, boxMiddle, 585, boxMiddle, 100, 0, 1, 0},
      {"a killing headshot", 0, 10, 430, 300, 430, 600, 430, boxTop, 100, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player* target = enemies[c.target];
    shooter->setHealth(100);
    ally->setHealth(100);
    target->setHealth(c.targetHealth);
    int killsBefore = shooter->getKills();
    int headshotsBefore = shooter->getHeadshots();
    int eventsBefore = scriptEventCount();
    Bullet* b = shoot(c.srcX, c.srcY, c.aimX, c.aimY);
    EXPECT_EQ(b->getDestX(), c.endX);
    EXPECT_EQ(b->getDestY(), c.endY);
    runToImpact(b);
    FireStar* spark = newestOfKind<FireStar>();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getX(), c.endX);
    EXPECT_EQ(spark->getY(), c.endY);
    EXPECT_EQ(shooter->getHealth(), 100);
    EXPECT_EQ(ally->getHealth(), c.allyAfter);
    EXPECT_EQ(std::max(target->getHealth(), 0), c.targetAfter);
    EXPECT_EQ(shooter->getKills() - killsBefore, c.kills);
    EXPECT_EQ(shooter->getHeadshots() - headshotsBefore, c.headshots);
    EXPECT_EQ(scriptEventCount() - eventsBefore, c.kills) << "one OnKill for each kill, none for a corpse";
    runFrames(30);  // the spark and the blood settle before the next shot
  }
}

TEST_F(BulletTest, FliesAHundredPixelsATickAndDiesOnTheTickItPassesItsEnd) {
  struct Case {
    int length;
    int streakFrom;  // where the last tick's streak starts, from the muzzle
  };
  for (Case c : {Case{250, 200}, Case{200, 200}}) {
    SCOPED_TRACE(c.length);
    Bullet* b = shoot(500, 200, 500 + c.length, 200);
    for (int x : {600, 700}) {
      b->move();
      EXPECT_EQ(b->getX(), x);
      EXPECT_FALSE(b->isDead());
    }
    b->move();
    EXPECT_TRUE(b->isDead());
    EXPECT_EQ(b->getX(), 500 + c.length);
    EXPECT_EQ(b->getVelocity().x, static_cast<float>(c.length - c.streakFrom));
    BITMAP* page = create_bitmap(1000, 400);
    clear_to_color(page, makecol(0, 0, 0));
    b->draw(page, 0, 0);
    Rgb white{255, 255, 255};
    EXPECT_EQ(pixelAt(page, 500 + c.streakFrom, 200), white);
    EXPECT_EQ(pixelAt(page, 500 + c.length, 200), white);
    EXPECT_FALSE(pixelAt(page, 500 + c.streakFrom - 1, 200) == white);
    EXPECT_FALSE(pixelAt(page, 500 + c.length + 1, 200) == white);
    destroy_bitmap(page);
  }
}

// The last step is cut to end on the end point, here to nothing: the blow
// still comes from where the bullet flew, and the blood flies back against it.
TEST_F(BulletTest, ABulletWhoseLastStepIsNothingStrikesAlongItsFlight) {
  struct Case {
    const char* name;
    int srcX, y;
    int drops;
    float backwards;  // sign of the drops' horizontal speed
  };
  const Case cases[] = {{"a hundred pixels to the enemy's side", 300, boxTop, 10, -1},
                        {"fired from the enemy's side", 400, boxTop + 6, 9, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::srand(11);
    int dropsBefore = static_cast<int>(objectsOfKind<Blood>().size());
    Bullet* b = shoot(c.srcX, c.y, 600, c.y);
    ASSERT_EQ(b->getDestX(), 400);
    while (!b->isDead()) b->move();
    EXPECT_EQ(b->getVelocity().x, 0);
    EXPECT_EQ(b->getVelocity().y, 0);
    std::vector<Blood*> drops = objectsOfKind<Blood>();
    ASSERT_EQ(static_cast<int>(drops.size()) - dropsBefore, c.drops);
    int thrown = 0;
    for (size_t i = dropsBefore; i < drops.size(); ++i) {
      EXPECT_TRUE(isFinite(*drops[i]));
      EXPECT_EQ(drops[i]->getVelocity().y, 0);
      EXPECT_GE(drops[i]->getVelocity().x * c.backwards, 0);
      if (drops[i]->getVelocity().x != 0) ++thrown;
    }
    EXPECT_GT(thrown, 0);
    runFrames(1);
  }
}

TEST_F(BulletTest, TheSparkGrowsForTenTicksAndVanishes) {
  auto* spark = new FireStar(700, 300);
  objects().addObject(spark);
  int id = spark->getId();
  runFrames(9);
  EXPECT_EQ(spark->getRadius(), 10);
  runFrames(1);
  EXPECT_EQ(objects().getObjectById(id), nullptr);
}
