#ifndef ZENDRIK_WORLDFIXTURE_H
#define ZENDRIK_WORLDFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "gamestate.h"
#include "object.h"
#include "player.h"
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
  // A fighter of team `team` without a role, a bare box registered in the world.
  Zendrik::Player* addFighterBox(int team, int x, int y, int width, int height);
  // The collision map's pixel at (x, y).
  Rgb outlineAt(int x, int y) { return pixelAt(blocks().getBlockMap(), x, y); }
  // The locked part of a frame that concerns the world.
  void runFrames(int count);

  Zendrik::Game& game() { return Zendrik::Game::getInstance(); }
  Zendrik::ObjectSystem& objects() { return game().getObjectSystem(); }
  Zendrik::BlockSystem& blocks() { return game().getBlockSystem(); }
  Zendrik::World& world() { return game().getWorld(); }

  static constexpr int mapHeight = 600;
  // The collision map's empty colour, and the outline of everything but fighters.
  static constexpr Rgb black{0, 0, 0};
  static constexpr Rgb white{255, 255, 255};
  ScopedContentDir content;
  const int mapWidth;
};

// Writes an image of the given size and colour for pieces to load.
void writeImage(const std::string& path, int width, int height, int r, int g, int b);

}  // namespace ZendrikTest

#endif
