/*
 * Builds small worlds by hand for tests and steps them frame by frame. SetUp resets the game
 * first; the add functions then size and place a new object, register it with the object system
 * and return the same pointer, so the test can go on changing it. writeImage needs no world: it
 * draws picture files through Allegro.
 */
#include "worldfixture.h"

#include <filesystem>

namespace ZendrikTest {

void WorldTest::SetUp() { resetGameState(mapWidth, mapHeight); }

Zendrik::Object* WorldTest::addPiece(int x, int y, int width, int height) {
  auto* piece = new Zendrik::Object;
  piece->setX(x).setY(y).setWidth(width).setHeight(height);
  piece->setCollidable(true).show();
  objects().addObject(piece);
  return piece;
}

Zendrik::RealBody* WorldTest::addBody(int x, int y, int width, int height) {
  auto* body = new Zendrik::RealBody;
  body->setX(x).setY(y).setWidth(width).setHeight(height);
  objects().addObject(body);
  return body;
}

Zendrik::Player* WorldTest::addFighterBox(int team, int x, int y, int width, int height) {
  auto* fighter = new Zendrik::Player(world());
  fighter->setColor(team);
  fighter->setX(x).setY(y).setWidth(width).setHeight(height);
  objects().addObject(fighter);
  return fighter;
}

void WorldTest::runFrames(int count) {
  for (int frame = 0; frame < count; ++frame) {
    objects().moveObjects();
    // Removal follows the moves, so an object that dies while moving is gone before the next frame
    // starts.
    objects().removeDeadObjects();
  }
}

void writeImage(const std::string& path, int width, int height, int r, int g, int b) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  BITMAP* image = create_bitmap(width, height);
  // create_bitmap and makecol both go by the current colour depth, so the fill matches the
  // bitmap's format.
  clear_to_color(image, makecol(r, g, b));
  save_bitmap(path.c_str(), image, nullptr);
  destroy_bitmap(image);
}

}  // namespace ZendrikTest
