#ifndef ZENDRIK_COMBATFIXTURE_H
#define ZENDRIK_COMBATFIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include "fighterfixture.h"

namespace ZendrikTest {

// A fighter test whose game clock stands on a second the test moves on itself,
// and whose sounds are taken away so that every sound played names itself on
// the standard output.
class CombatTest : public FighterTest {
 protected:
  static constexpr int startSecond = 1000;

  void SetUp() override;
  void TearDown() override;

  // The names of the sounds played while `act` runs, in order.
  std::vector<std::string> soundsPlayedBy(const std::function<void()>& act);

  // The registered objects of a kind created during this test, oldest first.
  template <typename Kind>
  std::vector<Kind*> objectsOfKind() {
    std::vector<Kind*> found;
    for (int id = firstId; id < Zendrik::objectIdGenerator; ++id)
      if (Kind* o = dynamic_cast<Kind*>(objects().getObjectById(id))) found.push_back(o);
    return found;
  }
  template <typename Kind>
  Kind* newestOfKind() {
    std::vector<Kind*> all = objectsOfKind<Kind>();
    return all.empty() ? nullptr : all.back();
  }

  // The team colour is the colour of the fighter's outline on the collision
  // map: a bullet passes the outlines of its shooter's colour.
  void recolour(Zendrik::Player* p, int colour);

  // Position and velocity are numbers, neither NaN nor infinite.
  static bool isFinite(const Zendrik::Object& o);

  int firstId = 0;
};

}  // namespace ZendrikTest

#endif
