/*
 * Drops bodies onto a strip of ground 400 pixels wide and steps the world frame by frame to check
 * falling, landing, sliding, bouncing and stacking. A body is either free or stands on a board,
 * which may be another body, and the tests follow that link as boards move away or die. A body at
 * rest overlaps its board by one pixel, so on the ground at y 300 its lower edge reads 301.
 */
#include <gtest/gtest.h>

#include "player.h"
#include "worldfixture.h"

namespace {

using Zendrik::Object;
using Zendrik::RealBody;

class Grenade : public RealBody {
 public:
  // With this flag set the body bounces before it rests, which the grenade test looks for as an
  // upward, negative y velocity.
  Grenade() { stickToGround = true; }
};

class MotionTest : public ZendrikTest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ground = addPiece(0, 300, 400, 20);
  }
  // Runs frames until the body stands on something, at most `limit`.
  void settle(RealBody* body, int limit = 300) {
    // Stops early once the body lands. The assertion below marks the test as failed but returns
    // only from this helper, so the caller runs on.
    for (int frame = 0; frame < limit && body->isFree(); ++frame) runFrames(1);
    ASSERT_FALSE(body->isFree());
  }
  Object* ground = nullptr;
};

TEST_F(MotionTest, BodyFallsLandsAndRestsWithoutJitter) {
  RealBody* body = addBody(50, 100, 8, 8);
  runFrames(40);
  EXPECT_GT(body->getY(), 150);
  EXPECT_TRUE(body->isFree());
  settle(body);
  EXPECT_EQ(body->getBoard(), ground);
  EXPECT_EQ(body->getRectangle().y2, 301);  // one pixel inside the ground
  for (int frame = 0; frame < 100; ++frame) {
    runFrames(1);
    // 293 plus the height of 8 gives the lower edge of 301.
    ASSERT_EQ(body->getY(), 293) << frame;
    ASSERT_EQ(body->getX(), 50) << frame;
    ASSERT_EQ(body->getBoard(), ground) << frame;
  }
}

TEST_F(MotionTest, BodySlidesToAStop) {
  RealBody* body = addBody(50, 280, 8, 8);
  settle(body);
  body->setVelocity(Vector(2, 0));
  runFrames(30);
  EXPECT_EQ(body->getVelocity().x, 0);
  int stoppedAt = body->getX();
  EXPECT_GT(stoppedAt, 60);
  runFrames(10);
  EXPECT_EQ(body->getX(), stoppedAt);
  EXPECT_EQ(body->getBoard(), ground);
}

TEST_F(MotionTest, BodyWalksOffAnEdgeAndFallsReleasingWhatStoodOnIt) {
  // The carrier spans x 380 to 400, right at the end of the ground, so a short push takes it over
  // the edge. It must settle before the rider is dropped on it.
  RealBody* carrier = addBody(380, 280, 20, 8);
  settle(carrier);
  RealBody* rider = addBody(382, 250, 8, 8);
  settle(rider);
  ASSERT_EQ(rider->getBoard(), carrier);

  carrier->setVelocity(Vector(3, 0));
  for (int frame = 0; frame < 30 && !carrier->isFree(); ++frame) runFrames(1);
  ASSERT_TRUE(carrier->isFree());
  EXPECT_GT(carrier->getX(), 400);
  EXPECT_TRUE(rider->isFree());
  int edgeY = carrier->getY();
  runFrames(20);
  EXPECT_GT(carrier->getY(), edgeY);
  settle(rider);
  EXPECT_EQ(rider->getBoard(), ground);
}

TEST_F(MotionTest, GrenadeBouncesBeforeComingToRest) {
  auto* grenade = new Grenade;
  grenade->setX(100).setY(100).setWidth(6).setHeight(6);
  objects().addObject(grenade);
  bool bounced = false;
  for (int frame = 0; frame < 600 && grenade->isFree(); ++frame) {
    runFrames(1);
    bounced = bounced || grenade->getVelocity().y < 0;
  }
  EXPECT_TRUE(bounced);
  EXPECT_EQ(grenade->getBoard(), ground);
  EXPECT_EQ(grenade->getRectangle().y2, 301);
}

TEST_F(MotionTest, FighterTouchingNothingIsSetFree) {
  // This board is never added to the world, and at x 600 the fighter is clear of the ground. With
  // no contact to be found, one frame must drop the stale board.
  Object outsideGrid;
  auto* fighter = new Zendrik::Player(world());
  fighter->setX(600).setY(100).setWidth(10).setHeight(20);
  objects().addObject(fighter);
  fighter->setFree(false);
  fighter->setBoard(&outsideGrid);
  fighter->setVelocity(Vector(1, 0));
  runFrames(1);
  EXPECT_TRUE(fighter->isFree());
  EXPECT_EQ(fighter->getBoard(), nullptr);
}

// Run under the address sanitizer: any body reaching a deleted board or load
// entry is reported there.
TEST_F(MotionTest, BoardsDyingUnderStacksOfBodiesLeaveNoDanglingReferences) {
  RealBody* board = addBody(50, 270, 200, 10);
  settle(board);
  RealBody* left = addBody(60, 240, 10, 10);
  RealBody* right = addBody(200, 240, 10, 10);
  settle(left);
  settle(right);
  RealBody* top = addBody(60, 200, 10, 10);
  settle(top);
  ASSERT_EQ(left->getBoard(), board);
  ASSERT_EQ(right->getBoard(), board);
  ASSERT_EQ(top->getBoard(), left);

  // One frame is enough to free both bodies that stood on the board. The top one keeps its board,
  // because left still exists and is merely falling.
  board->die();
  runFrames(1);
  EXPECT_TRUE(left->isFree());
  EXPECT_EQ(left->getBoard(), nullptr);
  EXPECT_TRUE(right->isFree());
  EXPECT_EQ(top->getBoard(), left);
  runFrames(200);
  EXPECT_EQ(left->getBoard(), ground);
  EXPECT_EQ(right->getBoard(), ground);
  EXPECT_EQ(top->getBoard(), left);

  // Now the middle of the stack goes, so top must be freed in turn and fall to the ground.
  left->die();
  runFrames(1);
  EXPECT_TRUE(top->isFree());
  runFrames(100);
  EXPECT_EQ(top->getBoard(), ground);
  right->releaseRoad();
  top->releaseRoad();
}

}  // namespace
