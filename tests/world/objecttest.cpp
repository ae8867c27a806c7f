/*
 * Tests Object from its id counter through movement and collision to its picture. Ids come from
 * one counter shared by the whole process, so tests compare with an id taken first, never with a
 * fixed number. Collision tests use Probe, whose log shows what each box was told; image tests
 * read single pixels back from a cleared page.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "object.h"
#include "testsupport.h"

namespace {

using Zendrik::Object;

// Records the contacts it is told about.
class Probe : public Object {
 public:
  Probe(int x, int y, int w, int h) {
    setX(x).setY(y).setWidth(w).setHeight(h);
    setCollidable(true);
  }
  void handleCollision(int side, Object* other) override { contacts.emplace_back(side, other); }
  std::vector<std::pair<int, Object*>> contacts;
};

TEST(ObjectTest, IdsCountUpAndAreNeverReused) {
  int first;
  {
    // Destroys a before b exists, so a counter that reused freed ids would give b the value of
    // first.
    Object a;
    first = a.getId();
  }
  Object b;
  Object c;
  EXPECT_EQ(b.getId(), first + 1);
  EXPECT_EQ(c.getId(), first + 2);
}

// The main loop and the script thread both create objects.
TEST(ObjectTest, IdsStayUniqueWhenThreadsCreateObjectsAtOnce) {
  constexpr int threadCount = 4;
  constexpr int objectsEach = 100000;
  std::vector<std::vector<int>> ids(threadCount);
  std::atomic<bool> go{false};
  int before = Object().getId();
  std::vector<std::thread> makers;
  // Each thread appends to its own list, so no lock is needed. All wait on go, since early ones
  // could otherwise finish before the last is created.
  for (std::vector<int>& made : ids)
    makers.emplace_back([&made, &go] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < objectsEach; ++i) made.push_back(Object().getId());
    });
  go = true;
  for (std::thread& maker : makers) maker.join();
  std::set<int> unique;
  for (const std::vector<int>& made : ids) unique.insert(made.begin(), made.end());
  // No duplicates among 4 * 100000 = 400000 ids; with that many distinct values, the right lowest
  // and highest also prove that none was skipped.
  ASSERT_EQ(unique.size(), static_cast<size_t>(threadCount * objectsEach));
  EXPECT_EQ(*unique.begin(), before + 1);
  EXPECT_EQ(*unique.rbegin(), before + threadCount * objectsEach);
}

TEST(ObjectTest, PixelPositionRoundsHalfUpAndTruncatesTowardZero) {
  // Fits adding a half and dropping the fraction: -1.6 + 0.5 = -1.1 gives -1, where flooring the
  // sum or rounding to nearest would give -2.
  const std::pair<float, int> cases[] = {{2.5f, 3}, {2.4f, 2}, {-0.7f, 0}, {-1.6f, -1}, {0, 0}};
  for (auto [position, pixel] : cases) {
    Object o;
    o.setPosition(Vector(position, position));
    EXPECT_EQ(o.getX(), pixel) << position;
    EXPECT_EQ(o.getY(), pixel) << position;
  }
}

TEST(ObjectTest, MoveUsesLastFramesVelocityAndLimitsTheSpeed) {
  struct Case {
    Vector velocity, limited;
  };
  // Lengths of 10 come down to 8 with the direction kept: 6, 8 times 0.8 is 4.8, 6.4. The position
  // still advances by the full velocity, so the limit applies after the step.
  const Case cases[] = {{{10, 0}, {8, 0}}, {{6, 8}, {4.8f, 6.4f}}, {{3, 4}, {3, 4}}};
  for (const Case& c : cases) {
    Object o;
    o.setVelocity(c.velocity);
    o.move();
    EXPECT_FLOAT_EQ(o.getPosition().x, c.velocity.x);
    EXPECT_FLOAT_EQ(o.getPosition().y, c.velocity.y);
    EXPECT_FLOAT_EQ(o.getVelocity().x, c.limited.x);
    EXPECT_FLOAT_EQ(o.getVelocity().y, c.limited.y);
  }
}

TEST(CollideTest, OverlapOfOnePixelIsNotResolved) {
  Probe upper(0, 0, 10, 10);
  Probe lower(0, 9, 10, 10);  // upper's bottom edge at 10 is one row into lower
  // A landed body rests with this same one-row overlap, so counting it would report the contact
  // again on every check.
  EXPECT_FALSE(upper.collide(&lower));
  EXPECT_EQ(upper.getY(), 0);
  EXPECT_TRUE(upper.contacts.empty());
  EXPECT_TRUE(lower.contacts.empty());
}

TEST(CollideTest, SeparateBoxesDoNotTouch) {
  Probe a(0, 0, 10, 10);
  Probe b(11, 0, 10, 10);
  EXPECT_FALSE(a.collide(&b));
  EXPECT_TRUE(a.contacts.empty());
}

// Each case moves the mover into a resting box and checks where it is pushed
// and which side codes both are told; the mover always hears first.
struct PushCase {
  const char* what;
  int moverX, moverY;
  int expectedX, expectedY;
  // Each box is told its own touching side: 0 right, 1 left, 2 top, 3 bottom.
  int moverSide, otherSide;
};

TEST(CollideTest, PushesTheMoverOutAlongTheShallowerAxis) {
  // Landing at y 94 puts the bottom at 104, 4 deep against 10 sideways, so y changes, to 91. The
  // other cases end one pixel clear, such as 14 + 10 = 24 against 25.
  const PushCase cases[] = {
      // Falling onto a wide box: bottom edge stays one pixel inside its top.
      {"lands on top", 45, 94, 45, 91, 3, 2},
      {"hits from below", 45, 196, 45, 201, 2, 3},
      {"walks right into a wall", 20, 120, 14, 120, 0, 1},
      {"walks left into a wall", 195, 120, 201, 120, 1, 0},
  };
  for (const PushCase& c : cases) {
    Probe wall(25, 100, 175, 100);  // x 25..200, y 100..200
    Probe mover(c.moverX, c.moverY, 10, 10);
    EXPECT_TRUE(mover.collide(&wall)) << c.what;
    EXPECT_EQ(mover.getX(), c.expectedX) << c.what;
    EXPECT_EQ(mover.getY(), c.expectedY) << c.what;
    ASSERT_EQ(mover.contacts.size(), 1u) << c.what;
    EXPECT_EQ(mover.contacts[0], std::make_pair(c.moverSide, static_cast<Object*>(&wall))) << c.what;
    ASSERT_EQ(wall.contacts.size(), 1u) << c.what;
    EXPECT_EQ(wall.contacts[0], std::make_pair(c.otherSide, static_cast<Object*>(&mover))) << c.what;
    EXPECT_EQ(wall.getX(), 25) << c.what;
    EXPECT_EQ(wall.getY(), 100) << c.what;
  }
}

TEST(ObjectImageTest, LoadsSizeFromImageAndDrawsRelativeToTheCamera) {
  ZendrikTest::ScopedContentDir dir;
  BITMAP* image = create_bitmap(3, 2);
  clear_to_color(image, makecol(200, 0, 0));
  ASSERT_EQ(save_bitmap("piece.bmp", image, nullptr), 0);
  destroy_bitmap(image);

  Object o;
  ASSERT_TRUE(o.loadImage("piece.bmp"));
  EXPECT_EQ(o.getWidth(), 3);
  EXPECT_EQ(o.getHeight(), 2);
  o.setX(10).setY(20);
  BITMAP* page = create_bitmap(40, 40);
  clear_to_color(page, 0);
  // Subtracts the camera: 10 - 4 = 6 and 20 - 15 = 5, so the 3 by 2 picture covers x 6 to 8 and y
  // 5 to 6.
  o.draw(page, 4, 15);
  EXPECT_EQ(ZendrikTest::pixelAt(page, 6, 5), (ZendrikTest::Rgb{200, 0, 0}));
  EXPECT_EQ(ZendrikTest::pixelAt(page, 8, 6), (ZendrikTest::Rgb{200, 0, 0}));
  EXPECT_EQ(ZendrikTest::pixelAt(page, 9, 5), (ZendrikTest::Rgb{0, 0, 0}));
  destroy_bitmap(page);
}

// The library's message box loops for ever on the first name and its loader
// crashes on the second; such names are refused before they reach it.
TEST(ObjectImageTest, ANameThatIsNotUtf8IsRefusedAndShownWithItsBadBytesReplaced) {
  // One question mark per bad byte, not per run: \xff and seven \x91 give eight.
  const std::pair<std::string, std::string> cases[] = {
      {"a\xff\x91\x91\x91\x91\x91\x91\x91.bmp", "a????????.bmp"},
      {std::string(72, '\xff') + "\xa3.bmp", std::string(73, '?') + ".bmp"}};
  for (const auto& [name, shown] : cases) {
    Object o;
    ZendrikTest::CapturedReports reports;
    bool loaded = o.loadImage(name.c_str());
    std::string output = reports.text(Zendrik::MessageBox);
    EXPECT_FALSE(loaded);
    EXPECT_NE(output.find("Failed to load bitmap " + shown), std::string::npos) << output;
  }
}

TEST(ObjectImageTest, MissingImageIsReportedAndKeepsTheSize) {
  Object o;
  o.setWidth(7).setHeight(9);
  ZendrikTest::CapturedReports reports;
  bool loaded = o.loadImage("no/such/image.bmp");
  std::string output = reports.text(Zendrik::MessageBox);
  EXPECT_FALSE(loaded);
  EXPECT_NE(output.find("Failed to load bitmap no/such/image.bmp"), std::string::npos) << output;
  EXPECT_EQ(o.getWidth(), 7);
  EXPECT_EQ(o.getHeight(), 9);
  BITMAP* page = create_bitmap(20, 20);
  clear_to_color(page, 0);
  // With no picture loaded, drawing has to leave the page untouched even at the object's own
  // corner.
  o.draw(page, 0, 0);
  EXPECT_EQ(ZendrikTest::pixelAt(page, 0, 0), (ZendrikTest::Rgb{0, 0, 0}));
  destroy_bitmap(page);
}

}  // namespace
