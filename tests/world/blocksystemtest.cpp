/*
 * Tests the grid that lists objects under the blocks their boxes touch, together with the picture
 * of coloured outlines that its line test reads. The fixture supplies the world and places pieces,
 * bodies and fighters in it, and the tests then look at block lists, pixels and lookups. Contact
 * tests have no fixed results to meet: the same scene is played once through the grid and once by
 * asking each listed object in turn, and both outcomes must agree. The last test removes dead
 * objects and checks the order of those that stay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "player.h"
#include "worldfixture.h"

namespace {

using Zendrik::Object;
using Zendrik::RealBody;
using ZendrikTest::Rgb;

class BlockSystemTest : public ZendrikTest::WorldTest {
 protected:
  // Searches the whole grid instead of the blocks where the object ought to be, so a stray entry
  // is found too. Pairs are row first, then column.
  std::set<std::pair<int, int>> blocksListing(Object* o) {
    std::set<std::pair<int, int>> found;
    for (int row = 0; row < blocks().getRows(); ++row)
      for (int col = 0; col < blocks().getCols(); ++col) {
        const auto& list = blocks().getBlock(row, col);
        if (std::find(list.begin(), list.end(), o) != list.end()) found.insert({row, col});
      }
    return found;
  }
};

// Blocks are 200 pixels wide and high, and the division drops the remainder: 1000 / 200 + 2 = 7
// columns, 199 / 200 + 2 = 2.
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

// A box reaches from x to x + w inclusive: 190 to 240 touches columns 0 and 1. The piece at 1350
// ends at 1450, which would be column 7, but the last one is 6.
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

// Lookup counts x + w and y + h as inside, so 120, 110 still finds this piece and 121 does not.
// Positions off the grid give null.
TEST_F(BlockSystemTest, PositionLookupIncludesTheFarEdges) {
  Object* piece = addPiece(100, 100, 20, 10);
  EXPECT_EQ(blocks().getObjectByPosition(100, 100), piece);
  EXPECT_EQ(blocks().getObjectByPosition(120, 110), piece);
  EXPECT_EQ(blocks().getObjectByPosition(121, 110), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(99, 105), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(-300, 105), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(100000, 105), nullptr);
}

// Outlines end one pixel earlier than lookup: a width of 50 from 100 is drawn up to 149.
TEST_F(BlockSystemTest, OutlinesAreWhiteOrTheFightersColourAndErasedInBlack) {
  Object* piece = addPiece(100, 100, 50, 30);
  EXPECT_EQ(outlineAt(100, 100), white);
  EXPECT_EQ(outlineAt(149, 129), white);
  EXPECT_EQ(outlineAt(125, 115), black);  // outline only
  EXPECT_EQ(outlineAt(150, 130), black);

  addFighterBox(makecol(0, 200, 0), 300, 100, 20, 40);
  EXPECT_EQ(outlineAt(300, 139), (Rgb{0, 200, 0}));

  // An outline erased where another crosses it leaves a gap in the other.
  Object* crossing = addPiece(120, 90, 10, 50);
  // The left side of `crossing` runs down x = 120 and meets the top edge of `piece` at y = 100,
  // the one pixel both share there.
  EXPECT_EQ(outlineAt(120, 100), white);
  blocks().removeObject(crossing);
  EXPECT_EQ(outlineAt(120, 100), black);
  EXPECT_EQ(outlineAt(119, 100), white);
  // Adding the piece again draws its outline anew and closes the gap.
  blocks().addObject(piece);
  EXPECT_EQ(outlineAt(120, 100), white);
}

struct LineCase {
  const char* what;
  int colour;
  int x1, y1, x2, y2;
  bool hit;
  int hitX, hitY;
};

// A line passes over black and over its own colour and stops at anything else, so a fighter's shot
// goes through allies. The edge of the map stops a line at x = 1000, except one of colour -1.
TEST_F(BlockSystemTest, LinesStopAtTheFirstOutlineNotOfTheirColour) {
  addPiece(100, 100, 50, 50);  // white outline 100..149
  Zendrik::Player* ally = addFighterBox(makecol(0, 0, 200), 400, 100, 20, 50);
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
    // -7 is no possible hit here, so it shows that a miss leaves both outputs untouched.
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
  // The box covers 0 to 20 each way and so overlaps the bystander at 5, 5; without contact
  // `collide` might not be asked at all.
  Meddler(Zendrik::BlockSystem& blocks, Object* extra) : blocks(blocks), extra(extra) {
    setX(0).setY(0).setWidth(20).setHeight(20);
    setCollidable(true);
  }
  // Called while the grid is going through its lists, where adding or removing an entry could
  // upset the walk.
  bool collide(Object* other) override {
    blocks.addObject(extra);
    blocks.removeObject(other);
    return Object::collide(other);
  }
  Zendrik::BlockSystem& blocks;
  Object* extra;
};

TEST_F(BlockSystemTest, GridRefusesChangesWhileTestingCollisions) {
  Object* bystander = addPiece(5, 5, 20, 20);
  auto* extra = new Object;
  extra->setX(50).setY(50).setWidth(5).setHeight(5);
  extra->setCollidable(true);
  Meddler meddler(blocks(), extra);
  blocks().checkCollision(&meddler);
  // Neither request took effect: `extra` was not listed and the bystander was not removed. `extra`
  // is therefore in no list when it is deleted below.
  EXPECT_EQ(blocks().getObjectByPosition(52, 52), nullptr);
  EXPECT_EQ(blocks().getObjectByPosition(6, 6), bystander);
  delete extra;
}

// A body or piece of a contact scene; a box of 0 x 0 is a point, such as a
// blood drop or a thrown grenade.
struct Thing {
  int x, y, w, h;
  bool isBody;
  float vy = 0;
};

struct ContactCase {
  const char* what;
  Thing mover;
  std::vector<Thing> listed;  // in order of registration
  int board = -1;             // index of the listed thing the mover stands on
};

// What a contact test can change in the mover, and its answer. `board` is an index into the listed
// things, since the two runs build different objects and pointers could not be compared.
struct ContactOutcome {
  bool contact;
  int x, y;
  float vy;
  bool free;
  int board;
  // Speeds are compared exactly, as both runs must do the same arithmetic in the same order.
  bool operator==(const ContactOutcome& o) const {
    return contact == o.contact && x == o.x && y == o.y && vy == o.vy && free == o.free && board == o.board;
  }
};

std::ostream& operator<<(std::ostream& out, const ContactOutcome& o) {
  return out << (o.contact ? "contact" : "none") << " at " << o.x << "," << o.y << " vy " << o.vy
             << (o.free ? " free" : " standing") << " board " << o.board;
}

// The caller owns the object returned.
Object* make(const Thing& t) {
  Object* o = t.isBody ? new RealBody : new Object;
  o->setX(t.x).setY(t.y).setWidth(t.w).setHeight(t.h);
  o->setCollidable(true).setVelocity(Vector(0, t.vy));
  return o;
}

// Runs the mover's contact test on the scene, built afresh: `test` gets the
// mover and the listed objects and returns whether it found a contact.
ContactOutcome contactOf(const ContactCase& c, const std::function<bool(Object*, std::vector<Object*>&)>& test) {
  // The cast holds only while the mover's `isBody` is true, as it is in each case below; otherwise
  // `make` returns a plain Object.
  std::unique_ptr<RealBody> mover(static_cast<RealBody*>(make(c.mover)));
  std::vector<std::unique_ptr<Object>> owned;
  std::vector<Object*> listed;
  for (const Thing& t : c.listed) {
    owned.emplace_back(make(t));
    listed.push_back(owned.back().get());
  }
  if (c.board >= 0) {
    mover->setBoard(listed[c.board]);
    mover->setFree(false);
  }
  // Values in braces are evaluated from left to right, so the test has run before the position and
  // speed are read.
  ContactOutcome outcome{test(mover.get(), listed), mover->getX(), mover->getY(), mover->getVelocity().y,
                         mover->isFree(), -1};
  auto board = std::find(listed.begin(), listed.end(), mover->getBoard());
  if (board != listed.end()) outcome.board = static_cast<int>(board - listed.begin());
  // `owned` is destroyed before `mover`, which must not keep a pointer to a board that is gone.
  mover->setBoard(nullptr);
  return outcome;
}

// The grid passes over points that cannot matter to a mover; every contact
// must come out as asking each listed object in turn would.
TEST_F(BlockSystemTest, ContactTestsComeOutAsAskingEveryListedObject) {
  const Thing floor{100, 300, 300, 40, false};
  const ContactCase cases[] = {
      {"a falling drop lands on the floor, not on the drops there",
       {200, 305, 0, 0, true, 3},
       {{200, 301, 0, 0, true}, {200, 305, 0, 0, true}, {201, 305, 0, 0, true}, floor}},
      {"a point listed before the floor pushes a falling box it lies deep in",
       {190, 292, 20, 20, true, 3},
       {{200, 301, 0, 0, true}, floor, {195, 301, 0, 0, true}}},
      {"a point on the box's edge is a touch, not a contact", {190, 270, 20, 20, true, 1}, {{210, 280, 0, 0, true}}},
      {"a point far from the box is nothing to it", {190, 270, 20, 20, true, 1}, {{150, 280, 0, 0, true}}},
      {"a box standing on a point that has gone is set free",
       {190, 270, 20, 20, true},
       {{150, 280, 0, 0, true}},
       0},
      {"a box standing on a point stays on it", {190, 270, 20, 20, true}, {{200, 289, 0, 0, true}}, 0},
      {"a point in a box is pushed out of it", {200, 305, 0, 0, true, 2}, {{190, 295, 20, 20, true}}},
      {"lines without width cross", {200, 280, 0, 40, true, 1}, {{180, 300, 40, 0, true}}},
      {"a box far from the box is nothing to it", {190, 270, 20, 20, true, 1}, {{100, 210, 20, 20, true}}},
      {"a box one pixel beside the box is nothing to it", {190, 270, 20, 20, true, 1}, {{211, 270, 20, 20, false}}},
      {"a box standing on a box that has gone is set free",
       {190, 270, 20, 20, true},
       {{100, 210, 20, 20, false}},
       0},
      {"a box in a crowd is pushed out of those it lies in, and then clear of the rest",
       {200, 300, 20, 20, true},
       {{200, 300, 20, 20, true}, {150, 300, 20, 20, true}, {180, 300, 20, 20, true}, {205, 300, 20, 20, true}}},
  };
  for (const ContactCase& c : cases) {
    ContactOutcome throughTheGrid = contactOf(c, [this](Object* mover, std::vector<Object*>& listed) {
      for (Object* o : listed) blocks().addObject(o);
      bool contact = blocks().checkCollision(mover);
      // contactOf still looks up the board's index in `listed` afterwards, so the removal works on
      // a copy. It has to happen here, because the objects are deleted when contactOf returns.
      std::vector<Object*> leaving(listed);
      blocks().removeObjects(leaving);
      return contact;
    });
    ContactOutcome askingEach = contactOf(c, [](Object* mover, std::vector<Object*>& listed) {
      bool contact = false;
      // Goes on after a contact, because each one may move the mover and so change what the next
      // object meets.
      for (Object* o : listed)
        if (mover->collide(o)) contact = true;
      return contact;
    });
    EXPECT_EQ(throughTheGrid, askingEach) << c.what;
  }
}

TEST_F(BlockSystemTest, TheDeadLeaveEveryBlockTogetherAndTheRestKeepTheirOrder) {
  Object* first = addPiece(150, 150, 100, 100);  // blocks (0,0) to (1,1)
  std::vector<Object*> drops;
  // The points lie at x = 160, 175, 190, 205, 220 and 235 with y below 200, so three fall in block
  // (0,0) and three in (0,1).
  for (int i = 0; i < 6; ++i) drops.push_back(addBody(160 + 15 * i, 190 + i, 0, 0));
  Object* last = addPiece(170, 170, 60, 60);
  for (int i : {0, 2, 3, 5}) drops[i]->die();
  first->die();
  objects().removeDeadObjects();

  // In order of registration. Of the survivors, drops[1] at 175 is in (0,0), drops[4] at 220 in
  // (0,1), and `last`, from 170 to 230, in all four blocks.
  const std::vector<Object*> kept{drops[1], drops[4], last};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      std::vector<Object*> expected;
      for (Object* o : kept)
        if (blocksListing(o).count({row, col}) != 0) expected.push_back(o);
      EXPECT_EQ(blocks().getBlock(row, col), expected) << row << "," << col;
    }
  EXPECT_EQ(blocksListing(drops[1]), (std::set<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(blocksListing(last), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

}  // namespace
