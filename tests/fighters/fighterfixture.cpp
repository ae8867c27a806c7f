#include "fighterfixture.h"

namespace ZendrikTest {

void FighterTest::SetUp() {
  Zendrik::Dialog& dialog = game().getDialog();
  // Runs out any box left by an earlier test, whatever its age, and restores the default time.
  dialog.setDelay(0).show().move();
  dialog.setDelay(300);
  writeTextFile(content.file("empty.map"), "0 2000 600 40 60 90 0\n");
  ASSERT_TRUE(game().loadMap("empty.map"));
  game().getMapSystem().setClientWidth(800).setClientHeight(600).setClientX(0).setClientY(0);
  game().unlockControl();
  floor = addPiece(0, floorTop, 2000, 40);
}

Zendrik::Object* FighterTest::addPiece(int x, int y, int width, int height) {
  auto* piece = new Zendrik::Object;
  piece->setX(x).setY(y).setWidth(width).setHeight(height);
  piece->setCollidable(true).show();
  objects().addObject(piece);
  return piece;
}

Zendrik::Player* FighterTest::addFighter(int x, int y, const std::string& role) {
  auto* fighter = new Zendrik::Player("Fighter", role);
  fighter->setX(x).setY(y);
  fighter->show();
  game().addPlayer(fighter);
  return fighter;
}

Zendrik::Player* FighterTest::addStandingFighter(int x, const std::string& role) {
  Zendrik::Player* fighter = addFighter(x, floorTop - fighterHeight - 10, role);
  for (int frame = 0; frame < 200 && fighter->isFree(); ++frame) runFrames(1);
  return fighter;
}

void FighterTest::runFrames(int count) {
  for (int frame = 0; frame < count; ++frame) {
    objects().moveObjects();
    objects().removeDeadObjects();
  }
}

}  // namespace ZendrikTest
