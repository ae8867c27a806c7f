#include <gtest/gtest.h>

#include "bullet.h"
#include "combatfixture.h"
#include "frontsight.h"
#include "grenade.h"
#include "grenadethrown.h"
#include "gun.h"
#include "pistol.h"
#include "weapon.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
using Sounds = std::vector<std::string>;

struct Kind {
  const char* name;
  Weapon* (*make)(Player*);
  EquipmentType slot;
  Sounds fireSound;
  Sounds reloadSound;
  bool firesBullets;
};

const Kind kinds[] = {
    {"rifle", [](Player* p) -> Weapon* { return new Gun(p); }, EquipGun, {"gun"}, {"gun_reload"}, true},
    {"pistol", [](Player* p) -> Weapon* { return new Pistol(p); }, EquipPistol, {"pistol"}, {"pistol_reload"}, true},
    {"grenade", [](Player* p) -> Weapon* { return new Grenade(p); }, EquipGrenade, {}, {}, false},
};
const Kind* const firearms[] = {&kinds[0], &kinds[1]};

class WeaponKindTest : public CombatTest {
 protected:
  Weapon* arm(Player* p, const Kind& kind, int bullets) {
    Weapon* w = kind.make(p);
    p->setWeapon(kind.slot, w);
    p->setEquipment(kind.slot);
    w->addBullets(bullets);
    return w;
  }
  // Armed, and its first reload done.
  Weapon* armLoaded(Player* p, const Kind& kind, int bullets) {
    Weapon* w = arm(p, kind, bullets);
    // The first tick finds the clip empty and starts the reload, which the next call runs to its
    // end.
    w->move();
    reloadLength(w);
    return w;
  }
  // Each kind's fighter stands apart from the others.
  static int standingPlace(const Kind& kind) { return 200 + 500 * static_cast<int>(&kind - kinds); }
  // Ticks of the weapon alone until its reload is over.
  int reloadLength(Weapon* w) {
    int ticks = 0;
    // The limit turns a reload that never ends into a wrong count instead of a hang.
    while (w->isReloading() && ticks < 1000) {
      w->move();
      ++ticks;
    }
    return ticks;
  }
  // Ticks after a shot, with fire held, until the next one; 0 if none in 200.
  int paceWithFireHeld(Weapon* w, int x, int y) {
    // The tick comes before the attempt, so a pace of 7 is returned as 7. A grenade's failed
    // attempt restarts its reload, so with fire held it never gets ready and the result is 0.
    for (int tick = 1; tick <= 200; ++tick) {
      w->move();
      if (w->fire(x, y)) return tick;
    }
    return 0;
  }
  int crosshairGap() { return game().getAimSystem().getFrontSight().getDivergence(); }
};
}  // namespace

TEST_F(WeaponKindTest, EachKindSoundsItsReloadAndShotAndTheFirearmsKickTheCrosshair) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Player* p = addStandingFighter(standingPlace(kind));
    game().setMainPlayer(p);
    Weapon* w = arm(p, kind, 1000);
    EXPECT_EQ(soundsPlayedBy([w] { w->move(); }), kind.reloadSound) << "a fresh weapon reloads on its first tick";
    reloadLength(w);
    game().getAimSystem().getFrontSight().setDivergence(5);
    bool fired = false;
    EXPECT_EQ(soundsPlayedBy([&] { fired = w->fire(p->getCentralX() + 300, p->getCentralY()); }), kind.fireSound);
    ASSERT_TRUE(fired);
    EXPECT_EQ(crosshairGap() > 5, kind.firesBullets);
    Object* shot = objects().getObjectById(objectIdGenerator - 1);
    EXPECT_EQ(dynamic_cast<Bullet*>(shot) != nullptr, kind.firesBullets);
    EXPECT_EQ(dynamic_cast<GrenadeThrown*>(shot) != nullptr, !kind.firesBullets);
  }
}

// A bullet flies until it meets an outline, so it reaches a fighter across
// the whole map; what it takes is the target's, by where it strikes (the
// box's middle row here), and a killing shot is the shooter's kill.
TEST_F(WeaponKindTest, AFirearmsShotReachesAFighterAcrossTheMapAndHurtsItByWhereItStrikes) {
  Player* shooter = addStandingFighter(100);
  const int middle = shooter->getCentralY();
  int far = mapWidth;
  for (const Kind* kind : firearms) {
    SCOPED_TRACE(kind->name);
    // Each kind kills a fighter of its own, nearer than the last one's body.
    Player* target = addStandingFighter(far -= 200);
    recolour(target, makecol(220, 40, 40));
    ASSERT_EQ(target->getCentralY(), middle);
    Weapon* w = armLoaded(shooter, *kind, 30);
    const int kills = shooter->getKills();
    for (auto [before, after] : {std::pair{100, 95}, {5, 0}}) {
      target->setHealth(before);
      ASSERT_TRUE(w->fire(target->getCentralX(), middle));
      for (int frame = 0; frame < 100 && !objectsOfKind<Bullet>().empty(); ++frame) runFrames(1);
      EXPECT_EQ(std::max(target->getHealth(), 0), after);
      runFrames(30);  // the pace and the blood pass before the next shot
    }
    EXPECT_EQ(shooter->getKills(), kills + 1);
  }
}

TEST_F(WeaponKindTest, OnlyTheMainPlayersWeaponInHandKicksTheCrosshair) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Player* other = addStandingFighter(standingPlace(kind));
    Weapon* w = armLoaded(other, kind, 30);
    game().getAimSystem().getFrontSight().setDivergence(5);
    ASSERT_TRUE(w->fire(600, 300));
    EXPECT_EQ(crosshairGap(), 5);
  }
}

// Aimed at the owner's own centre, a shot has no direction to leave in: it
// starts at the centre, and moves by numbers.
TEST_F(WeaponKindTest, AShotAtTheOwnersCentreStartsThere) {
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Player* p = addStandingFighter(standingPlace(kind));
    Weapon* w = armLoaded(p, kind, 30);
    ASSERT_TRUE(w->fire(p->getCentralX(), p->getCentralY()));
    Object* shot = objects().getObjectById(objectIdGenerator - 1);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getX(), p->getCentralX());
    EXPECT_EQ(shot->getY(), p->getCentralY());
    for (int tick = 0; tick < 3; ++tick) {
      runFrames(1);
      for (Object* o : objectsOfKind<Object>()) EXPECT_TRUE(isFinite(*o)) << o->getId();
    }
  }
}

TEST_F(WeaponKindTest, AFighterHoldingFireShootsAtItsPace) {
  Player* p = addStandingFighter(300);
  Weapon* rifle = arm(p, kinds[0], 30);
  runFrames(1 + 100);
  ASSERT_EQ(rifle->getBulletCurrent(), 30);
  p->fire(p->getCentralX() + 400, p->getCentralY() - 200);
  // After the first shot the next ones come in frames 8, 15, 22 and 29: 28 frames use four
  // bullets, and one more frame uses the fifth.
  runFrames(7 * 4);
  EXPECT_EQ(rifle->getBulletCurrent(), 30 - 4);
  runFrames(1);
  EXPECT_EQ(rifle->getBulletCurrent(), 30 - 5);
}

TEST_F(WeaponKindTest, AHeldThrowThrowsOnceAndTheNextAfterFiftyTicksLetGo) {
  Player* p = addStandingFighter(300);
  Weapon* w = armLoaded(p, kinds[2], 5);
  int x = p->getCentralX() + 100;
  int y = p->getCentralY() - 100;
  EXPECT_TRUE(w->fire(x, y));
  EXPECT_EQ(paceWithFireHeld(w, x, y), 0);
  // The last held attempt has just restarted the reload, so 49 ticks leave it one short.
  for (int tick = 0; tick < 49; ++tick) w->move();
  EXPECT_FALSE(w->fire(x, y)) << "a press restarts the reload";
  for (int tick = 0; tick < 50; ++tick) w->move();
  EXPECT_EQ(w->getBulletCurrent(), 1);
  EXPECT_TRUE(w->fire(x, y));
  // Only the weapon has been ticked since the first throw, with no frame run, so both thrown
  // grenades are still among the objects.
  EXPECT_EQ(objectsOfKind<GrenadeThrown>().size(), 2u);
}
