#ifndef ZENDRIK_FIGHTERFIXTURE_H
#define ZENDRIK_FIGHTERFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "player.h"
#include "testsupport.h"

namespace ZendrikTest {

// A test in a fresh world of the demo's content: a map with one floor across
// it, a camera the size of the window at the map's corner, control given, no
// speech box.
class FighterTest : public testing::Test {
 protected:
  static constexpr int fighterHeight = 60;  // every demo role's frames are this tall

  void SetUp() override;

  // A solid piece without an image, registered in the world.
  Zendrik::Object* addPiece(int x, int y, int width, int height);
  // A fighter of a demo role, registered with the game.
  Zendrik::Player* addFighter(int x, int y, const std::string& role = "soldier");
  // A fighter standing on the floor, at rest.
  Zendrik::Player* addStandingFighter(int x, const std::string& role = "soldier");
  // The locked work of a frame that concerns the world.
  void runFrames(int count);

  Zendrik::Game& game() { return Zendrik::Game::getInstance(); }
  Zendrik::ObjectSystem& objects() { return game().getObjectSystem(); }

  static constexpr int floorTop = 500;
  ScopedContentDir content{ScopedContentDir::DemoContent};
  Zendrik::Object* floor = nullptr;
};

}  // namespace ZendrikTest

#endif
