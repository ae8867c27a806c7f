/*
 * Compares kindCast with dynamic_cast on one object of each kind listed in the table, asking for
 * seven target classes through plain and const pointers. A wrong flag shows up either as a null
 * where the cast should succeed or as a pointer where it should fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "aiplayer.h"
#include "blood.h"
#include "bullet.h"
#include "explosion.h"
#include "fighterfixture.h"
#include "frontsight.h"
#include "grenadethrown.h"
#include "presentbox.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {

using KindTest = FighterTest;

// The flags the collision pass reads must say what the classes are: each
// answer is the one a dynamic_cast gives, for every class of the world.
template <typename Kind>
void expectCastsAlike(Object* o, const char* what) {
  EXPECT_EQ(kindCast<Kind>(o), dynamic_cast<Kind*>(o)) << what;
  const Object* constant = o;
  EXPECT_EQ(kindCast<Kind>(constant), dynamic_cast<const Kind*>(constant)) << what;
}

TEST_F(KindTest, EveryClassIsTheKindItsTypeIs) {
  // Declared before the table, so it outlives the grenade, bullet and explosion that are given its
  // address.
  Player owner(world(), "Owner", "soldier");
  struct Made {
    const char* what;
    std::unique_ptr<Object> object;
  };
  Made made[] = {
      {"piece", std::make_unique<Object>()},
      {"body", std::make_unique<RealBody>()},
      {"fighter", std::make_unique<Player>(world(), "Hero", "soldier")},
      {"computer fighter", std::make_unique<AIPlayer>(world(), "Raider", "raider")},
      {"blood drop", std::make_unique<Blood>(10, 10, Vector(1, 0))},
      {"thrown grenade", std::make_unique<GrenadeThrown>(world(), &owner, 10, 10, 50, 10)},
      {"present", std::make_unique<PresentBox>(world())},
      {"crosshair", std::make_unique<FrontSight>()},
      {"bullet", std::make_unique<Bullet>(world(), &owner, 10, 10, 50, 10)},
      {"explosion", std::make_unique<Explosion>(world(), &owner, 10, 10)},
  };
  for (Made& m : made) {
    Object* o = m.object.get();
    // Crosshair, bullet and explosion are not asked for as targets; they are there to be judged by
    // the others.
    expectCastsAlike<Object>(o, m.what);
    expectCastsAlike<RealBody>(o, m.what);
    expectCastsAlike<Player>(o, m.what);
    expectCastsAlike<AIPlayer>(o, m.what);
    expectCastsAlike<Blood>(o, m.what);
    expectCastsAlike<GrenadeThrown>(o, m.what);
    expectCastsAlike<PresentBox>(o, m.what);
  }
  // A null pointer has no flags to read, so the cast has to test for it first.
  EXPECT_EQ(kindCast<Player>(static_cast<Object*>(nullptr)), nullptr);
}

}  // namespace
