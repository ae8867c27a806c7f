#ifndef ZENDRIK_FIGHTERFIXTURE_H
#define ZENDRIK_FIGHTERFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "player.h"
#include "worldfixture.h"

namespace ZendrikTest {

// A world test in the demo's content, on a wider map with one floor across it.
class FighterTest : public WorldTest {
 protected:
  static constexpr int fighterHeight = 60;  // every demo role's frames are this tall

  FighterTest() : WorldTest(ScopedContentDir::DemoContent, 2000) {}
  void SetUp() override;

  // A fighter of a demo role, registered with the game.
  Zendrik::Player* addFighter(int x, int y, const std::string& role = "soldier");
  // A fighter standing on the floor, at rest.
  Zendrik::Player* addStandingFighter(int x, const std::string& role = "soldier");

  static constexpr int floorTop = 500;
  Zendrik::Object* floor = nullptr;
};

}  // namespace ZendrikTest

#endif
