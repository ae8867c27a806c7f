#include <gtest/gtest.h>

#include "screen.h"

TEST(Screen, ReportsAModeThatCannotBeSet) {
  // Without a display driver no graphics mode can be set.
  Zendrik::Screen screen;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(screen.setVideoMode(800, 600, 32));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to set video mode 800*600*32\n");
  EXPECT_EQ(screen.getWidth(), 0);
  EXPECT_EQ(screen.getBufferPage(), nullptr);
}

TEST(Screen, StartsInvisible) {
  Zendrik::Screen screen;
  EXPECT_EQ(screen.getFadeMode(), Zendrik::Invisible);
  screen.flip();  // nothing to show and nowhere to show it: must not fail
}
