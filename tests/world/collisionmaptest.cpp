#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <cstdlib>
#include <vector>

#include "player.h"
#include "presentbox.h"
#include "worldfixture.h"

namespace {

using Zendrik::Object;
using Zendrik::Player;
struct Hit {
  bool hit = false;
  int x = 0;
  int y = 0;
  // Coordinates count only for a hit, so any two misses are equal.
  bool operator==(const Hit& o) const { return hit == o.hit && (!hit || (x == o.x && y == o.y)); }
};

std::ostream& operator<<(std::ostream& out, const Hit& h) {
  return h.hit ? out << "hit at " << h.x << "," << h.y : out << "no hit";
}

// The first point of the library's line walker that stops a line of colour
// `self`: any pixel but black and `self`, outside the map too unless `self` is -1.
Hit walkerHit(BITMAP* map, int self, int x1, int y1, int x2, int y2) {
  // Static because do_line takes a plain function pointer and the lambda can capture nothing; it
  // must be emptied on every call.
  static std::vector<std::pair<int, int>> points;
  points.clear();
  do_line(map, x1, y1, x2, y2, 0, [](BITMAP*, int x, int y, int) { points.push_back({x, y}); });
  for (auto [x, y] : points) {
    // getpixel gives -1 outside the bitmap, which is not 0 and so stops any line whose colour is
    // not -1.
    int pixel = getpixel(map, x, y);
    if (pixel != 0 && pixel != self) return {true, x, y};
  }
  return {};
}

class CollisionMapTest : public ZendrikTest::WorldTest {
 protected:
  Hit trace(int colour, int x1, int y1, int x2, int y2) {
    Hit h;
    h.hit = blocks().checkLineCollision(colour, x1, y1, x2, y2, &h.x, &h.y);
    return h;
  }
  Player* addFighter(int colour, int x, int y) { return addFighterBox(colour, x, y, 36, 60); }
};

TEST_F(CollisionMapTest, TracesStopWhereTheLibrarysLineWalkerFirstMeetsAnOutline) {
  // A fixed seed repeats the same scene and lines on every run, so a failure can be reproduced
  // with one C library.
  std::srand(3);
  for (int i = 0; i < 40; ++i) addPiece(std::rand() % 1100 - 50, std::rand() % 700 - 50, 1 + std::rand() % 80, 1 + std::rand() % 80);
  int colour = makecol(0, 0, 200);
  addPiece(400, 300, 30, 30);
  BITMAP* map = blocks().getBlockMap();
  for (int i = 0; i < 3000; ++i) {
    // Ends range from -300 to 1299 across and -300 to 899 down, so lines also start, end or pass
    // outside the map.
    int x1 = std::rand() % 1600 - 300;
    int y1 = std::rand() % 1200 - 300;
    int x2 = std::rand() % 1600 - 300;
    int y2 = std::rand() % 1200 - 300;
    int self = i % 3 == 0 ? -1 : colour;
    ASSERT_EQ(trace(self, x1, y1, x2, y2), walkerHit(map, self, x1, y1, x2, y2))
        << self << ": " << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST_F(CollisionMapTest, LinesOfAnyLengthStopAtTheirFirstPointOutsideTheMap) {
  struct Case {
    int x1, y1, x2, y2;
    Hit expected;
  };
  // The first step off the map counts: from 500,300 with a slope of one half, x = 1000 is reached
  // after 500 steps at y = 300 + 250 = 550. A line that starts outside stops at its own start.
  const Case cases[] = {
      {500, 300, INT_MIN, 300, {true, -1, 300}},  // a span beyond int
      {500, 300, INT_MAX, INT_MAX / 2, {true, 1000, 550}},
      {0, 0, INT_MAX, INT_MIN, {true, 1, -1}},
      {INT_MIN, INT_MIN, 500, 300, {true, INT_MIN, INT_MIN}},  // starts outside
      {-5, 300, -5, 300, {true, -5, 300}},
      {500, 300, 500, 300, {false, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace(makecol(9, 9, 9), c.x1, c.y1, c.x2, c.y2), c.expected) << c.x1 << "," << c.y1;
    EXPECT_EQ(trace(-1, c.x1, c.y1, c.x2, c.y2), Hit{}) << "colour -1 passes outside points";
  }
  addPiece(100, 100, 50, 50);
  // x equals y all along this line, so it meets the box at its corner 100,100 after more than two
  // billion points outside.
  EXPECT_EQ(trace(-1, INT_MIN, INT_MIN, INT_MAX, INT_MAX), (Hit{true, 100, 100})) << "walks in from far outside";
}

// Team values that are markers of the map, or that a 16-bit map cannot tell
// from another, once made fighters unhittable, let their bullets through walls
// or merged two teams.
TEST_F(CollisionMapTest, EveryTeamHasAnOutlineOfItsOwn) {
  struct Case {
    const char* what;
    int depth;
    int team;  // -2 for the outline white of that depth
  };
  const Case cases[] = {
      {"black", 32, 0},          {"the outline white", 32, -2},         {"outside", 16, -1},
      {"the 16-bit white", 16, -2}, {"too deep for the map", 16, 0x10000}, {"white beyond the depth", 16, 0x1ffff},
  };
  for (const Case& c : cases) {
    // The depth must be set before the map is loaded, so that the collision bitmap is made with
    // it.
    set_color_depth(c.depth);
    loadEmptyMap(1000, 600);
    // makecol depends on the current depth, so both colours are worked out before it goes back to
    // 32.
    int team = c.team == -2 ? makecol(255, 255, 255) : c.team;
    int other = makecol(0, 200, 0);
    Player* fighter = addFighter(team, 300, 300);
    // Another team whose value differs from `other` only beyond 16 bits.
    Player* lookalike = addFighter(other + 0x10000, 500, 300);
    addPiece(700, 200, 30, 300);
    // Affects only bitmaps and colours made from here on; the loaded map keeps its depth.
    set_color_depth(32);
    EXPECT_EQ(trace(other, 100, 320, 400, 320), (Hit{true, 300, 320})) << c.what << ": others hit it";
    EXPECT_EQ(blocks().getObjectByPosition(300, 320), fighter);
    EXPECT_EQ(trace(team, 318, 320, 900, 320), (Hit{true, 500, 320})) << c.what << ": its line leaves its own box";
    // The fighters' outlines end at y = 359, so at 370 the line passes below both and meets only
    // the wall.
    EXPECT_EQ(trace(team, 318, 370, 900, 370), (Hit{true, 700, 370})) << c.what << ": and stops at a wall";
    EXPECT_EQ(trace(other, 450, 320, 900, 320), (Hit{true, 500, 320})) << c.what << ": a lookalike is no ally";
    EXPECT_EQ(blocks().getObjectByPosition(500, 320), lookalike);
  }
}

// A 32-bit game keeps fewer bits a pixel in its collision map: teams whose
// values differ only in their top byte must still be told apart.
TEST_F(CollisionMapTest, TeamsThatDifferOnlyInTheirTopByteAreToldApart) {
  loadEmptyMap(1000, 600);
  const int base = makecol(0, 200, 0);
  const int first = base + 0x1000000;
  const int second = base + 0x2000000;
  addFighter(first, 300, 300);
  addFighter(second, 500, 300);
  addFighter(base, 700, 300);
  EXPECT_EQ(trace(first, 318, 320, 900, 320), (Hit{true, 500, 320})) << "passes its own box only";
  EXPECT_EQ(trace(second, 100, 320, 900, 320), (Hit{true, 300, 320}));
  EXPECT_EQ(trace(second, 518, 320, 900, 320), (Hit{true, 700, 320}));
  EXPECT_EQ(trace(base, 100, 320, 900, 320), (Hit{true, 300, 320}));
  // No other team stands to the right, so a miss shows that the fighter's own outline at x = 735
  // lets the line pass.
  EXPECT_EQ(trace(base, 718, 320, 900, 320), (Hit{false, 0, 0}));
}

TEST_F(CollisionMapTest, BoxesWithoutAreaAndHiddenPresentsLeaveNoMark) {
  Object* floor = addPiece(100, 300, 300, 40);
  Zendrik::RealBody* drop = addBody(200, 301, 0, 0);   // resting on the floor
  Zendrik::RealBody* hanging = addBody(250, 200, 0, 0);  // in mid-air
  auto* trigger = new Zendrik::PresentBox(world());
  trigger->setX(500).setY(100).setWidth(60).setHeight(60);
  objects().addObject(trigger);

  EXPECT_EQ(trace(makecol(9, 9, 9), 250, 100, 250, 250), Hit{}) << "nothing in mid-air";
  EXPECT_EQ(trace(makecol(9, 9, 9), 450, 130, 600, 130), Hit{}) << "the trigger area stops nothing";
  EXPECT_EQ(outlineAt(500, 100), black);
  EXPECT_EQ(blocks().getObjectByPosition(530, 130), trigger) << "but it is in the grid for contacts";
  EXPECT_EQ(blocks().getObjectByPosition(250, 200), hanging);

  blocks().removeObject(drop);
  for (int x = 198; x <= 202; ++x) EXPECT_EQ(outlineAt(x, 300), white) << "no hole in the floor at " << x;
  (void)floor;
}

}  // namespace
