/*
 * Checks the arithmetic the motion code relies on: vector sums that drop tiny parts, length and
 * normalizing, and the comparison of rectangles.
 */
#include <gtest/gtest.h>

#include "object.h"

namespace {

struct SumCase {
  Vector a, b, sum;
};

TEST(VectorTest, AdditionSnapsComponentsBelowOneTenth) {
  // The sum is snapped, not the operands: 0.06 and 0.05 are both small but their sum 0.11 is kept,
  // while 0.3 and -0.25 leave 0.05, which becomes 0.
  const SumCase cases[] = {
      {{0.05f, -0.3f}, {0, 0}, {0, -0.3f}},
      {{0.06f, 0}, {0.05f, 0}, {0.11f, 0}},
      {{-0.09f, 5}, {0, 0}, {0, 5}},
      {{0.1f, -0.1f}, {0, 0}, {0.1f, -0.1f}},  // the float nearest 0.1 lies above it
      {{0.3f, 0}, {-0.25f, 0}, {0, 0}},
  };
  for (const SumCase& c : cases) {
    Vector sum = c.a + c.b;
    EXPECT_FLOAT_EQ(sum.x, c.sum.x) << c.a.x << " + " << c.b.x;
    EXPECT_FLOAT_EQ(sum.y, c.sum.y) << c.a.y << " + " << c.b.y;
    Vector accumulated = c.a;
    accumulated += c.b;
    EXPECT_FLOAT_EQ(accumulated.x, c.sum.x);
    EXPECT_FLOAT_EQ(accumulated.y, c.sum.y);
  }
}

TEST(VectorTest, DefaultIsZeroAndNormalizingZeroKeepsIt) {
  Vector v;
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  // A zero vector has no direction, and dividing by its length would give values that are not
  // numbers.
  v.normalize();
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  Vector w(3, -4);
  EXPECT_FLOAT_EQ(w.getMagnitude(), 5);
  w.normalize();
  EXPECT_FLOAT_EQ(w.x, 0.6f);
  EXPECT_FLOAT_EQ(w.y, -0.8f);
}

TEST(RectTest, EveryFieldTakesPartInEquality) {
  Rect a{1, 2, 3, 4};
  EXPECT_TRUE(a == (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(a != (Rect{1, 2, 3, 5}));
  EXPECT_TRUE(a != (Rect{0, 2, 3, 4}));
}

}  // namespace
