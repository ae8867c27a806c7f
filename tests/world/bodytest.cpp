/*
 * Checks how a body's speed, footing and load change, by calling its movement and contact methods
 * directly without a map or grid. A move applies gravity or friction, and a contact from below
 * sets the body on a board and enters it in that object's load. Releasing the load sets those
 * bodies free again.
 */
#include <gtest/gtest.h>

#include "realbody.h"

namespace {

using Zendrik::Object;
using Zendrik::RealBody;

// Tells handleCollision on which side of the called body the other object lies, so the two bodies
// of one contact get opposite values.
constexpr int otherOnRight = 0;
constexpr int otherOnLeft = 1;
constexpr int otherAbove = 2;
constexpr int otherBelow = 3;

class Grenade : public RealBody {
 public:
  Grenade() { stickToGround = true; }
};

class RoughGround : public Object {
 public:
  explicit RoughGround(float roughness) { frictionConstant = roughness; }
};

TEST(BodyTest, FallsUnderGravityUpToTheSpeedLimit) {
  RealBody body;
  const float expected[] = {0, 0.12f, 0.24f, 0.36f};
  for (float speed : expected) {
    body.move();
    EXPECT_NEAR(body.getVelocity().y, speed, 1e-5);
  }
  // At 0.12 a move the speed would pass 24 by now, so the 8 can come only from the limit.
  for (int frame = 0; frame < 200; ++frame) body.move();
  EXPECT_FLOAT_EQ(body.getVelocity().y, 8);
}

TEST(BodyTest, LandingStopsTheFallAndTakesFrictionFromTheGround) {
  RealBody body;
  RoughGround ground(2.5f);
  body.setVelocity(Vector(0.3f, 4));
  body.move();
  body.handleCollision(otherBelow, &ground);
  EXPECT_FALSE(body.isFree());
  EXPECT_EQ(body.getBoard(), &ground);
  EXPECT_EQ(body.getVelocity().y, 0);
  EXPECT_EQ(body.getAcceleration().y, 0);
  body.move();
  EXPECT_NEAR(body.getVelocity().x, 0, 1e-6);  // 0.3 less at most 2.5 * 0.12, never past zero
  EXPECT_EQ(body.getVelocity().y, 0);
}

TEST(BodyTest, SlidesToAStopOnDefaultGround) {
  RealBody body;
  Object ground;
  body.handleCollision(otherBelow, &ground);
  body.setVelocity(Vector(-0.3f, 0));
  // Default ground takes 0.12 off the speed a move; the last step would overshoot to 0.06 and
  // stops at 0 instead.
  const float expected[] = {-0.18f, -0.06f, 0};
  for (float speed : expected) {
    body.move();
    EXPECT_NEAR(body.getVelocity().x, speed, 1e-5);
  }
}

TEST(BodyTest, BouncesWhenStickingToGroundAndFast) {
  Object ground;
  Grenade fast;
  fast.setVelocity(Vector(0, 3));
  fast.handleCollision(otherBelow, &ground);
  // A bounce returns half the speed, 3 to -1.5, and leaves the body free with no board. At 0.8 the
  // body lands instead.
  EXPECT_FLOAT_EQ(fast.getVelocity().y, -1.5f);
  EXPECT_TRUE(fast.isFree());
  EXPECT_EQ(fast.getBoard(), nullptr);

  Grenade slow;
  slow.setVelocity(Vector(0, 0.8f));
  slow.handleCollision(otherBelow, &ground);
  EXPECT_EQ(slow.getVelocity().y, 0);
  EXPECT_FALSE(slow.isFree());
}

TEST(BodyTest, SideContactsRebound) {
  RealBody mover;
  RealBody other;
  mover.setVelocity(Vector(2, 1));
  other.setVelocity(Vector(-1, 0));
  mover.handleCollision(otherOnRight, &other);
  other.handleCollision(otherOnLeft, &mover);
  // The numbers fit minus half the sum of both speeds: -(2 - 1) / 2 = -0.5, then -(-1 - 0.5) / 2 =
  // 0.75. The second call sees the mover's new speed, so the order of the calls matters.
  EXPECT_FLOAT_EQ(mover.getVelocity().x, -0.5f);
  EXPECT_FLOAT_EQ(other.getVelocity().x, 0.75f);

  mover.handleCollision(otherAbove, &other);
  EXPECT_FLOAT_EQ(mover.getVelocity().y, -1);
}

TEST(BodyTest, ForcesAndMomentaAreDividedByMass) {
  RealBody body;
  body.setMass(50);
  body.addMomentum(Vector(-10, 0));
  body.addForce(Vector(0, 25));
  EXPECT_FLOAT_EQ(body.getVelocity().x, -0.2f);
  EXPECT_FLOAT_EQ(body.getAcceleration().y, 0.5f);
  // The snap belongs to adding momentum: in the sliding test a move leaves the smaller speed of
  // -0.06 standing.
  body.addMomentum(Vector(6, 0));  // -0.2 + 0.12 snaps to rest
  EXPECT_EQ(body.getVelocity().x, 0);
}

TEST(BodyTest, ReleaseRoadFreesEveryBodyThatLandedSinceTheLastRelease) {
  RealBody first;
  Object elsewhere;
  RealBody rider;
  RealBody stayer;
  rider.handleCollision(otherBelow, &first);
  stayer.handleCollision(otherBelow, &first);
  rider.handleCollision(otherBelow, &elsewhere);  // moved on, still in first's load
  first.releaseRoad();
  EXPECT_TRUE(rider.isFree());
  EXPECT_EQ(rider.getBoard(), nullptr);
  EXPECT_TRUE(stayer.isFree());

  stayer.handleCollision(otherBelow, &elsewhere);
  first.releaseRoad();  // the load was emptied by the first release
  EXPECT_FALSE(stayer.isFree());
}

TEST(BodyTest, ADeletedBodyLeavesTheLoadListsItIsIn) {
  RealBody carrier;
  auto* passenger = new RealBody;
  passenger->handleCollision(otherBelow, &carrier);
  delete passenger;
  // There is no value to compare here; a stale entry would show as a use of freed memory.
  carrier.releaseRoad();  // must not reach the deleted passenger
}

}  // namespace
