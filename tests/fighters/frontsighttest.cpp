/*
 * Pins down how the crosshair reacts to recoil and how it is painted. A kick widens the gap
 * between its ticks and gives it a random push; each later step narrows the gap and moves the
 * crosshair until it rests. The tests drive a bare sight by hand, kick first and steps after, so
 * no world or player is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "frontsight.h"
#include "testsupport.h"

using namespace Zendrik;
using namespace ZendrikTest;

TEST(FrontSight, ARifleBurstSpreadsTheTicksWhileTheGapIsNarrow) {
  FrontSight sight;
  std::vector<int> gaps;
  for (int shot = 0; shot < 4; ++shot) {
    // Traced: 35 closes to 21 and is kicked to 51, that closes to 37 and is kicked to 67, and that
    // closes to 53, which the fourth kick leaves alone.
    sight.jump(30);
    gaps.push_back(sight.getDivergence());
    for (int frame = 0; frame < 7; ++frame) sight.move();
  }
  // 5 + 30, then 14 closed between shots; from 50 on a kick no longer widens it.
  EXPECT_EQ(gaps, (std::vector<int>{35, 51, 67, 53}));
}

// Only a gap above the rest of 5 is narrowed, so an even start such as 6 stops at 4, one below it.
TEST(FrontSight, TheGapClosesByTwoToAboutItsRest) {
  FrontSight sight;
  sight.setDivergence(6);
  sight.move();
  EXPECT_EQ(sight.getDivergence(), 4);
  sight.move();
  EXPECT_EQ(sight.getDivergence(), 4);
}

TEST(FrontSight, AKickOfNothingPushesNothing) {
  FrontSight sight;
  sight.jump(0);
  EXPECT_EQ(sight.getVelocity().x, 0);
  EXPECT_EQ(sight.getVelocity().y, 0);
  EXPECT_EQ(sight.getDivergence(), 5);
  sight.setDivergence(60);
  sight.jump(0);
  EXPECT_EQ(sight.getDivergence(), 60);
}

// The first step swings back against the kick, by less than the kick itself;
// the speed limit only binds after it. Then the crosshair comes to rest.
TEST(FrontSight, AKickSwingsBackAndSettles) {
  // The push is random, so the bounds are tried over twenty fixed seeds, which a failure names.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::srand(seed);
    FrontSight sight;
    sight.setX(400).setY(300);
    sight.jump(30);
    Vector kick = sight.getVelocity();
    EXPECT_LE(std::fabs(kick.x), 30);
    EXPECT_LE(std::fabs(kick.y), 30);
    EXPECT_EQ(kick.x, std::floor(kick.x));
    sight.move();
    float stepX = static_cast<float>(sight.getPosition().x - 400);
    float stepY = static_cast<float>(sight.getPosition().y - 300);
    EXPECT_LE(std::fabs(stepX), 29.7f + 1e-3f);
    // A product of zero or less means that the step and the kick point opposite ways, or that one
    // of them is nil.
    EXPECT_LE(stepX * kick.x, 0) << seed;
    EXPECT_LE(stepY * kick.y, 0) << seed;
    int frames = 0;
    // The frame limit turns a crosshair that never rests into a failure instead of a hang.
    while ((sight.getVelocity().x != 0 || sight.getVelocity().y != 0) && frames < 1000) {
      sight.move();
      ++frames;
    }
    EXPECT_LT(frames, 1000) << seed;
    EXPECT_LT(std::fabs(sight.getPosition().x - 400), 60) << seed;
  }
}

TEST(FrontSight, DrawsFourGreenTicksAroundItsCentre) {
  FrontSight sight;
  sight.setX(50).setY(40);
  sight.setDivergence(10);
  BITMAP* page = create_bitmap(100, 100);
  clear_to_color(page, makecol(0, 0, 0));
  sight.draw(page);
  const Rgb green{0, 255, 0}, black{0, 0, 0};
  for (int d : {10, 13, 16}) {
    EXPECT_EQ(pixelAt(page, 50 - d, 40), green) << d;
    EXPECT_EQ(pixelAt(page, 50 + d, 40), green) << d;
    EXPECT_EQ(pixelAt(page, 50, 40 - d), green) << d;
    EXPECT_EQ(pixelAt(page, 50, 40 + d), green) << d;
  }
  // With a gap of 10 a tick covers distances 10 to 16, so 9 and 17 are the first pixels outside
  // it.
  for (int d : {0, 9, 17}) {
    EXPECT_EQ(pixelAt(page, 50 + d, 40), black) << d;
    EXPECT_EQ(pixelAt(page, 50, 40 - d), black) << d;
  }
  destroy_bitmap(page);
}
