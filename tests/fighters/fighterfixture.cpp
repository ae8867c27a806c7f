/*
 * Lays one floor across the map and adds fighters, left hanging where asked or dropped onto it.
 */
#include "fighterfixture.h"

namespace ZendrikTest {

void FighterTest::SetUp() {
  WorldTest::SetUp();
  floor = addPiece(0, floorTop, mapWidth, 40);
}

Zendrik::Player* FighterTest::addFighter(int x, int y, const std::string& role) {
  auto* fighter = new Zendrik::Player(world(), "Fighter", role);
  fighter->setX(x).setY(y);
  fighter->show();
  game().addPlayer(fighter);
  return fighter;
}

Zendrik::Player* FighterTest::addStandingFighter(int x, const std::string& role) {
  // Starts at y 430 and falls to rest at 441; the loop gives up after 200 frames.
  Zendrik::Player* fighter = addFighter(x, floorTop - fighterHeight - 10, role);
  for (int frame = 0; frame < 200 && fighter->isFree(); ++frame) runFrames(1);
  return fighter;
}

}  // namespace ZendrikTest
