#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "worldfixture.h"

using namespace ZendrikTest;

namespace {

constexpr float fullSpeed = 8;  // pixels per tick, the bodies' speed limit
constexpr int sideMargin = 10;  // pixels; nearer a side a falling body may be pushed off sideways

class ContentTest : public WorldTest {
 protected:
  void SetUp() override {
    copyDemoContent(content.path());
    WorldTest::SetUp();
  }
  // The image names of the test range's solid pieces.
  std::set<std::string> solidPieces() {
    std::ifstream map("map/range.map");
    int header[7];
    for (int& field : header) map >> field;
    std::set<std::string> names;
    for (int i = 0; i < header[6]; ++i) {
      std::string name;
      int fields[8];
      map >> name;
      for (int& field : fields) map >> field;
      if (fields[1] == 0) names.insert(name);
    }
    return names;
  }
};

TEST_F(ContentTest, TheTestRangeLoadsAndIsClosedByWalls) {
  ASSERT_TRUE(game().loadMap("map/range.map"));
  int width = game().getMapSystem().getWidth();
  for (int x : {0, width - 1}) {
    Zendrik::Object* wall = blocks().getObjectByPosition(x, 400);
    ASSERT_NE(wall, nullptr) << x;
    EXPECT_GT(wall->getHeight(), 200) << x;
  }
}

// A body at full speed moves 8 pixels a tick: a piece thinner than about
// twice that can catch it in its lower half, which pushes it out below.
TEST_F(ContentTest, ABodyFallingAtFullSpeedLandsOnEverySolidPiece) {
  std::set<std::string> names = solidPieces();
  ASSERT_GE(names.size(), 5u);
  for (const std::string& name : names) {
    loadEmptyMap(1000, 600);
    auto* piece = new Zendrik::Object;
    ASSERT_TRUE(piece->loadImage(("image/object/" + name).c_str())) << name;
    piece->setX(100).setY(300).setCollidable(true).show();
    objects().addObject(piece);
    int landed = 0;
    int dropped = 0;
    for (int x = 100 + sideMargin; x < 100 + piece->getWidth() - sideMargin; x += 7)
      for (int phase = 0; phase < 8; ++phase, ++dropped) {
        Zendrik::RealBody* body = addBody(x, 250 - phase, 0, 0);
        body->setVelocity(Vector(0, fullSpeed));
        runFrames(20);
        if (!body->isFree() && body->getBoard() == piece && body->getY() == 301) ++landed;
        body->die();
        runFrames(1);
      }
    EXPECT_EQ(landed, dropped) << name;
  }
}

}  // namespace
