/*
 * Checks where the camera's top left corner goes when it follows a point, and which points count
 * as in view. The window size is set before the map size, and the camera moves after both.
 */
#include <gtest/gtest.h>

#include "mapsystem.h"

namespace {

using Zendrik::MapSystem;

struct FollowCase {
  int mapWidth, mapHeight;
  int pointX, pointY;
  int cameraX, cameraY;
};

TEST(CameraTest, CentresOnThePointButStopsAtTheMapsEdges) {
  // The corner is the point less half the window, held between 0 and map less window: 1950 - 400 =
  // 1550 becomes 2000 - 800 = 1200. On the 640 map that far limit is -160 and wins over 0.
  const FollowCase cases[] = {
      {2000, 1000, 100, 100, 0, 0},
      {2000, 1000, 1000, 500, 600, 200},
      {2000, 1000, 1950, 950, 1200, 400},
      {2000, 1000, 1000, 950, 600, 400},
      {640, 480, 300, 200, -160, -120},  // smaller than the window: far edges meet
  };
  for (const FollowCase& c : cases) {
    MapSystem camera;
    camera.setClientWidth(800).setClientHeight(600);
    camera.initialize(c.mapWidth, c.mapHeight);
    camera.moveClientTo(c.pointX, c.pointY);
    EXPECT_EQ(camera.getClientX(), c.cameraX) << c.pointX << "," << c.pointY;
    EXPECT_EQ(camera.getClientY(), c.cameraY) << c.pointX << "," << c.pointY;
  }
}

TEST(CameraTest, KeepsThePointWithinTheMarginsOnly) {
  MapSystem camera;
  camera.setClientWidth(800).setClientHeight(600);
  camera.initialize(5000, 5000);
  camera.setClientX(1000).setClientY(1000);
  camera.moveClientTo(1400, 1300);  // exactly at the centre: no move
  EXPECT_EQ(camera.getClientX(), 1000);
  EXPECT_EQ(camera.getClientY(), 1000);
  // Points on the border are out: x must lie strictly between 1000 and 1800, y between 1000 and
  // 1600.
  EXPECT_TRUE(camera.inClient(1001, 1599));
  EXPECT_FALSE(camera.inClient(1000, 1300));
  EXPECT_FALSE(camera.inClient(1400, 1600));
}

}  // namespace
