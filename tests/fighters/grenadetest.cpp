/*
 * Follows a thrown grenade from its launch through bounces, contacts with fighters and the fuse to
 * the blast and the blood it leaves. Objects are driven either by runFrames, which steps the whole
 * world, or by direct calls of move and collide, so that nothing else moves between ticks. Two
 * measures of time run apart: the silence between clinks and the length of the blast count ticks,
 * while the fuse and the life of blood follow the game clock, which stands until a test sets it.
 */
#include <gtest/gtest.h>

#include "blood.h"
#include "combatfixture.h"
#include "explosion.h"
#include "gameclock.h"
#include "grenade.h"
#include "grenadethrown.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
class GrenadeTest : public CombatTest {
 protected:
  // Once registered, the grenade moves with runFrames and leaves the registry when it explodes, so
  // the returned pointer must not be used after that.
  GrenadeThrown* throwFrom(Player* thrower, int srcX, int srcY, int aimX, int aimY) {
    auto* g = new GrenadeThrown(world(), thrower, srcX, srcY, aimX, aimY);
    objects().addObject(g);
    return g;
  }
  // A fighter whose centre is at (x, y), hanging there until frames are run.
  Player* fighterCentredOn(int x, int y) {
    // 18 is half the 36-pixel width of the box: a centre of 700, 300 puts the corner at 682, 270.
    Player* p = addFighter(x - 18, y - fighterHeight / 2);
    EXPECT_EQ(p->getCentralX(), x);
    EXPECT_EQ(p->getCentralY(), y);
    return p;
  }
  // The blast's ten ticks, run on their own.
  void blastAt(Player* thrower, int x, int y) {
    // The blast is a local that is not registered, and no frame runs, so the fighters hang where
    // they were put while it ticks.
    Explosion blast(world(), thrower, x, y);
    for (int tick = 0; tick < 10; ++tick) blast.move();
    EXPECT_TRUE(blast.isDead());
  }
};
}  // namespace

TEST_F(GrenadeTest, LeavesTheHandAtEightPixelsATickTowardTheAimPoint) {
  struct Case {
    int aimX, aimY;
    float vx, vy;
  };
  // The throw keeps the direction of the aim at a length of 8: an offset of 30, 40 is 50 long and
  // gives 30 / 50 * 8 = 4.8 and 40 / 50 * 8 = 6.4. The third row aims at the starting point
  // itself, which has no direction, and expects a throw to the left.
  const Case cases[] = {{500, 300, 8, 0}, {100, 300, -8, 0}, {300, 300, -8, 0}, {300, 100, 0, -8},
                        {300, 500, 0, 8}, {330, 340, 4.8f, 6.4f}, {270, 260, -4.8f, -6.4f}};
  Player* thrower = addStandingFighter(100);
  for (const Case& c : cases) {
    GrenadeThrown g(world(), thrower, 300, 300, c.aimX, c.aimY);
    EXPECT_NEAR(g.getVelocity().x, c.vx, 1e-4) << c.aimX << ", " << c.aimY;
    EXPECT_NEAR(g.getVelocity().y, c.vy, 1e-4) << c.aimX << ", " << c.aimY;
  }
}

TEST_F(GrenadeTest, BouncesOffTheGroundWithAClinkAtMostEveryFiveTicks) {
  Player* thrower = addStandingFighter(100);
  Player* enemy = addStandingFighter(600);
  GrenadeThrown* g = throwFrom(thrower, 300, 300, 300, 600);
  std::vector<std::string> clinks;
  bool bounced = false;
  // The 200 pixels down to the floor take about 25 frames at 8 a tick, well inside the limit of
  // 60.
  for (int frame = 0; frame < 60 && !bounced; ++frame) {
    std::vector<std::string> played = soundsPlayedBy([this] { runFrames(1); });
    clinks.insert(clinks.end(), played.begin(), played.end());
    bounced = g->getVelocity().y < 0;
  }
  ASSERT_TRUE(bounced) << "it falls at 8 pixels a tick and leaves the ground again";
  EXPECT_TRUE(g->isFree());
  EXPECT_EQ(clinks, std::vector<std::string>{"grenade_hitground"});

  // Landings come straight from the contacts here, so the ticks are counted exactly.
  auto land = [&](Object* on) { return soundsPlayedBy([&] { g->handleCollision(OtherBelow, on); }).size(); };
  auto tick = [&] { soundsPlayedBy([&] { g->move(); }); };
  // Five ticks clear the clink heard in flight. The silent landing after four more must not
  // restart the count, or the one a single tick later would be silent too.
  for (int t = 0; t < 5; ++t) tick();
  EXPECT_EQ(land(floor), 1u);
  for (int t = 0; t < 4; ++t) tick();
  EXPECT_EQ(land(floor), 0u) << "a second bounce within five ticks is silent";
  tick();
  EXPECT_EQ(land(floor), 1u);
  // Enough ticks for another clink, so the silence that follows is due to the fighter and not to
  // the interval.
  for (int t = 0; t < 5; ++t) tick();
  EXPECT_EQ(land(enemy), 0u) << "landing on a fighter makes no clink";
}

// Either side of a contact may be the mover: the grenade flying into a
// fighter, or a fighter walking into a grenade.
TEST_F(GrenadeTest, PassesThroughFightersOfTheThrowersColourFromEitherSide) {
  Player* thrower = addStandingFighter(100);
  Player* ally = addStandingFighter(300);
  Player* enemy = addStandingFighter(500);
  ally->setColor(thrower->getColor());
  struct Case {
    const char* name;
    Player* fighter;
    bool meets;
  };
  const Case cases[] = {{"the thrower", thrower, false}, {"an ally", ally, false}, {"an enemy", enemy, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrenadeThrown g(world(), thrower, c.fighter->getCentralX(), c.fighter->getCentralY(), 0, 0);
    Vector where = c.fighter->getPosition();
    EXPECT_EQ(g.collide(c.fighter), c.meets);
    // A contact may push the fighter, so it goes back, and the grenade to its centre, before the
    // same overlap is tried from the other side.
    c.fighter->setPosition(where);
    g.setX(c.fighter->getCentralX()).setY(c.fighter->getCentralY());
    EXPECT_EQ(c.fighter->collide(&g), c.meets);
    if (!c.meets) {
      EXPECT_EQ(c.fighter->getPosition().x, where.x) << "not shoved";
    }
    c.fighter->setPosition(where);
  }
}

TEST_F(GrenadeTest, AThrowerWalkingBehindItsThrowIsNotShoved) {
  Player* thrower = addStandingFighter(300);
  thrower->setWeapon(EquipGrenade, new Grenade(thrower));
  thrower->setEquipment(EquipGrenade);
  thrower->getWeapon(EquipGrenade)->addBullets(1);
  runFrames(51);
  thrower->moveRight(true);
  runFrames(20);
  // The speed just before the throw is the lower bound for the next ten frames: a push back from
  // the grenade ahead would show as a drop below it.
  float walking = thrower->getVelocity().x;
  thrower->fire(thrower->getCentralX() + 100, thrower->getCentralY() - 10);
  for (int frame = 0; frame < 10; ++frame) {
    runFrames(1);
    EXPECT_GE(thrower->getVelocity().x, walking) << frame;
  }
  // Without this count the test would also pass if nothing had been thrown.
  EXPECT_EQ(objectsOfKind<GrenadeThrown>().size(), 1u);
}

TEST_F(GrenadeTest, ExplodesWhenTheGameClockHasMovedOnTwoSeconds) {
  Player* thrower = addStandingFighter(100);
  GrenadeThrown* g = throwFrom(thrower, 300, 450, 300, 600);
  // The game clock stands while these frames run, so the fuse does not advance however long the
  // grenade takes to settle.
  for (int frame = 0; frame < 600 && g->isFree(); ++frame) runFrames(1);
  ASSERT_FALSE(g->isFree()) << "it comes to lie on the floor, unexploded";
  GameClock::set(startSecond + 1);
  runFrames(1);
  EXPECT_TRUE(objectsOfKind<Explosion>().empty());
  GameClock::set(startSecond + 2);
  // Read before the frame that explodes the grenade; the blast is then expected at this position
  // rounded to whole pixels.
  Vector lying = g->getPosition();
  EXPECT_EQ(soundsPlayedBy([this] { runFrames(1); }), std::vector<std::string>{"grenade_explode"});
  EXPECT_TRUE(objectsOfKind<GrenadeThrown>().empty());
  Explosion* blast = newestOfKind<Explosion>();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->getX(), static_cast<int>(lying.x + 0.5f));
  EXPECT_EQ(blast->getY(), static_cast<int>(lying.y + 0.5f));
  runFrames(10);
  EXPECT_TRUE(objectsOfKind<Explosion>().empty()) << "ten ticks of blast";
}

TEST_F(GrenadeTest, ABombedGrenadeExplodesOnItsNextTick) {
  Player* thrower = addStandingFighter(100);
  GrenadeThrown* g = throwFrom(thrower, 300, 300, 400, 300);
  runFrames(1);
  // The clock has not moved since the throw, so the two-second fuse cannot be what sets it off.
  g->bomb();
  EXPECT_EQ(soundsPlayedBy([this] { runFrames(1); }), std::vector<std::string>{"grenade_explode"});
}

TEST_F(GrenadeTest, TheBlastHitsEachTickItsRadiusReachesAFightersCentre) {
  struct Case {
    int dx, dy;  // from the blast's centre
    int hits;
  };
  // 65536 squared wraps to nothing in an int.
  const Case cases[] = {{0, 0, 10}, {1, 0, 10}, {30, 0, 8}, {0, -30, 8}, {-181, 0, 1}, {182, 0, 0}, {0, 65536, 0}};
  // 800 pixels from the blast and out of its reach, so the thrower keeps its full health.
  Player* thrower = addFighter(1500, 100);
  std::vector<Player*> fighters;
  for (const Case& c : cases) fighters.push_back(fighterCentredOn(700 + c.dx, 300 + c.dy));
  blastAt(thrower, 700, 300);
  // Each hit costs 5 health: the fighter 30 pixels off is reached on 8 of the 10 ticks and ends at
  // 100 - 5 * 8 = 60.
  for (size_t i = 0; i < fighters.size(); ++i)
    EXPECT_EQ(fighters[i]->getHealth(), 100 - 5 * cases[i].hits) << cases[i].dx << ", " << cases[i].dy;
  EXPECT_EQ(thrower->getHealth(), 100);
}

TEST_F(GrenadeTest, TheBlastCreditsItsKillsToTheThrowerItselfIncluded) {
  Player* thrower = fighterCentredOn(730, 300);
  Player* enemy = fighterCentredOn(700, 400);
  Player* corpse = fighterCentredOn(650, 300);
  // A single hit uses up 5 health, so later ticks strike bodies. The count of 2 holds only if
  // neither those hits nor the ones on the corpse are credited as kills.
  thrower->setHealth(5);
  enemy->setHealth(5);
  corpse->setHealth(0);
  int dropsBefore = static_cast<int>(objectsOfKind<Blood>().size());
  blastAt(thrower, 700, 300);
  EXPECT_FALSE(thrower->isAlive());
  EXPECT_FALSE(enemy->isAlive());
  EXPECT_EQ(thrower->getKills(), 2);
  EXPECT_EQ(thrower->getHeadshots(), 0);
  EXPECT_GT(static_cast<int>(objectsOfKind<Blood>().size()) - dropsBefore, 0) << "the corpse bleeds";
}

// The fighter on the blast's centre is blown no way: its drops just fall.
TEST_F(GrenadeTest, DropsOfAFighterOnTheBlastsCentreGetNoThrow) {
  Player* thrower = addFighter(1500, 100);
  fighterCentredOn(700, 300);
  blastAt(thrower, 700, 300);
  std::vector<Blood*> drops = objectsOfKind<Blood>();
  ASSERT_EQ(drops.size(), 50u);
  for (Blood* drop : drops) {
    // The distance to the centre is zero here, and a direction found by dividing by it would be
    // NaN.
    EXPECT_TRUE(isFinite(*drop));
    EXPECT_EQ(drop->getVelocity().x, 0);
    EXPECT_EQ(drop->getVelocity().y, 0);
  }
  runFrames(5);
  // The drops are looked up again, as the frames may have removed some from the registry.
  for (Blood* drop : objectsOfKind<Blood>()) EXPECT_TRUE(isFinite(*drop));
}

TEST_F(GrenadeTest, BloodLiesForSixtySecondsOfTheGameClock) {
  auto* drop = new Blood(300, 300, Vector(1, 0));
  objects().addObject(drop);
  // The id outlives the drop, so the last lookup does not touch a pointer to a removed object.
  int id = drop->getId();
  GameClock::set(startSecond + 59);
  runFrames(1);
  EXPECT_NE(objects().getObjectById(id), nullptr);
  GameClock::set(startSecond + 60);
  runFrames(1);
  EXPECT_EQ(objects().getObjectById(id), nullptr);
}
