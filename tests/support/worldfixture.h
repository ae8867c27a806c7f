#ifndef ZENDRIK_WORLDFIXTURE_H
#define ZENDRIK_WORLDFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "gamestate.h"
#include "object.h"
#include "realbody.h"
#include "testsupport.h"

namespace ZendrikTest {

// A test with a world of its own: the game is reset to an empty map, which
// wipes the objects, grid and camera left by earlier tests.
class WorldTest : public testing::Test {
 protected:
  explicit WorldTest(ScopedContentDir::Contents contents = ScopedContentDir::Empty, int mapWidth = 1000)
      : content(contents), mapWidth(mapWidth) {}

  void SetUp() override;
  void loadEmptyMap(int width, int height) { ZendrikTest::loadEmptyMap(width, height); }

  // A solid piece without an image, registered in the world.
  Zendrik::Object* addPiece(int x, int y, int width, int height);
  // A body registered in the world, at rest.
  Zendrik::RealBody* addBody(int x, int y, int width, int height);
  // The locked part of a frame that concerns the world.
  void runFrames(int count);

  Zendrik::Game& game() { return Zendrik::Game::getInstance(); }
  Zendrik::ObjectSystem& objects() { return game().getObjectSystem(); }
  Zendrik::BlockSystem& blocks() { return game().getBlockSystem(); }
  Zendrik::World& world() { return game().getWorld(); }

  static constexpr int mapHeight = 600;
  ScopedContentDir content;
  const int mapWidth;
};

// Writes an image of the given size and colour for pieces to load.
void writeImage(const std::string& path, int width, int height, int r, int g, int b);

}  // namespace ZendrikTest

#endif
