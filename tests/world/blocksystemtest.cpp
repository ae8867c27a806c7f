#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "player.h"
#include "worldfixture.h"

namespace {

using Zendrik::Object;
using ZendrikTest::pixelAt;
using ZendrikTest::Rgb;

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};

class BlockSystemTest : public ZendrikTest::WorldTest {
 protected:
  std::set<std::pair<int, int>> blocksListing(Object* o) {
    std::set<std::pair<int, int>> found;
    for (int row = 0; row < blocks().getRows(); ++row)
      for (int col = 0; col < blocks().getCols(); ++col) {
        const auto& list = blocks().getBlock(row, col);
        if (std::find(list.begin(), list.end(), o) != list.end()) found.insert({row, col});
      }
    return found;
  }
  Rgb at(int x, int y) { return pixelAt(blocks().getBlockMap(), x, y); }
};

TEST_F(BlockSystemTest, GridHasTwoSpareBlocksEachWay) {
  const int cases[][4] = {{1000, 600, 7, 5}, {199, 199, 2, 2}, {200, 400, 3, 4}};
  for (const auto& c : cases) {
    loadEmptyMap(c[0], c[1]);
    EXPECT_EQ(blocks().getCols(), c[2]) << c[0];
    EXPECT_EQ(blocks().getRows(), c[3]) << c[1];
  }
}

struct MembershipCase {
  int x, y, w, h;
  std::set<std::pair<int, int>> rowsAndCols;
};

TEST_F(BlockSystemTest, ObjectsAreListedInEveryBlockTheirBoxTouches) {
  const MembershipCase cases[] = {
      {190, 10, 50, 50, {{0, 0}, {0, 1}}},
      {150, 150, 50, 50, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},  // far edges lie on 200
      {-199, 10, 10, 10, {{0, 0}}},                          // truncation toward zero
      // Pixel positions truncate toward zero, so -201 is the first set position
      // whose box starts at -200, where the start index wraps beyond the grid.
      {-200, 10, 10, 10, {{0, 0}}},
      {-201, 10, 10, 10, {}},
      {10, -251, 10, 100, {}},
      {1350, 10, 100, 10, {{0, 6}}},  // clipped to the last column
  };
  for (const MembershipCase& c : cases) {
    Object* piece = addPiece(c.x, c.y, c.w, c.h);
    EXPECT_EQ(blocksListing(piece), c.rowsAndCols) << c.x << "," << c.y;
  }
}

TEST_F(BlockSystemTest, PositionLookupIncludesTheFarEdges) {
  Object* piece = addPiece(100, 100, 20, 10);
  EXPECT_EQ(blocks().getObjectByPosition(100, 100), piece);
  EXPECT_EQ(blocks().getObjectByPosition(120, 110), piece);
  EXPECT_EQ(blocks().getObjectByPosition(121, 110), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(99, 105), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(-300, 105), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(100000, 105), nullptr);
}

TEST_F(BlockSystemTest, OutlinesAreWhiteOrTheFightersColourAndErasedInBlack) {
  Object* piece = addPiece(100, 100, 50, 30);
  EXPECT_EQ(at(100, 100), white);
  EXPECT_EQ(at(149, 129), white);
  EXPECT_EQ(at(125, 115), black);  // outline only
  EXPECT_EQ(at(150, 130), black);

  auto* fighter = new Zendrik::Player;
  fighter->setColor(makecol(0, 200, 0));
  fighter->setX(300).setY(100).setWidth(20).setHeight(40);
  objects().addObject(fighter);
  EXPECT_EQ(at(300, 139), (Rgb{0, 200, 0}));

  // An outline erased where another crosses it leaves a gap in the other.
  Object* crossing = addPiece(120, 90, 10, 50);
  EXPECT_EQ(at(120, 100), white);
  blocks().removeObject(crossing);
  EXPECT_EQ(at(120, 100), black);
  EXPECT_EQ(at(119, 100), white);
  blocks().addObject(piece);
  EXPECT_EQ(at(120, 100), white);
}

struct LineCase {
  const char* what;
  int colour;
  int x1, y1, x2, y2;
  bool hit;
  int hitX, hitY;
};

TEST_F(BlockSystemTest, LinesStopAtTheFirstOutlineNotOfTheirColour) {
  addPiece(100, 100, 50, 50);  // white outline 100..149
  auto* ally = new Zendrik::Player;
  ally->setColor(makecol(0, 0, 200));
  ally->setX(400).setY(100).setWidth(20).setHeight(50);
  objects().addObject(ally);
  int allyColour = ally->getColor();
  int otherColour = makecol(200, 0, 0);
  const LineCase cases[] = {
      {"from inside a box out", otherColour, 125, 125, 300, 125, true, 149, 125},
      {"over black only", otherColour, 200, 300, 600, 300, false, 0, 0},
      {"through an ally", allyColour, 350, 120, 500, 120, false, 0, 0},
      {"into an enemy", otherColour, 350, 120, 500, 120, true, 400, 120},
      {"out of the map", otherColour, 990, 500, 1010, 500, true, 1000, 500},
      {"out of the map with colour -1", -1, 990, 500, 1010, 500, false, 0, 0},
  };
  for (const LineCase& c : cases) {
    int cx = -7;
    int cy = -7;
    EXPECT_EQ(blocks().checkLineCollision(c.colour, c.x1, c.y1, c.x2, c.y2, &cx, &cy), c.hit) << c.what;
    EXPECT_EQ(cx, c.hit ? c.hitX : -7) << c.what;
    EXPECT_EQ(cy, c.hit ? c.hitY : -7) << c.what;
  }
}

// Tries to change the grid from inside a collision test.
class Meddler : public Object {
 public:
  explicit Meddler(Object* extra) : extra(extra) {
    setX(0).setY(0).setWidth(20).setHeight(20);
    setCollidable(true);
  }
  bool collide(Object* other) override {
    Zendrik::BlockSystem& blocks = Zendrik::Game::getInstance().getBlockSystem();
    blocks.addObject(extra);
    blocks.removeObject(other);
    return Object::collide(other);
  }
  Object* extra;
};

TEST_F(BlockSystemTest, GridRefusesChangesWhileTestingCollisions) {
  Object* bystander = addPiece(5, 5, 20, 20);
  auto* extra = new Object;
  extra->setX(50).setY(50).setWidth(5).setHeight(5);
  extra->setCollidable(true);
  Meddler meddler(extra);
  blocks().checkCollision(&meddler);
  EXPECT_EQ(blocks().getObjectByPosition(52, 52), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(6, 6), bystander);
  delete extra;
}

}  // namespace
