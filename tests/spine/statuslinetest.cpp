/*
 * Draws the status lines on a black page and the expected text on another, then compares the two
 * pixel by pixel along the top row of text. Both helpers hand over a new bitmap that the test must
 * destroy.
 */
#include <gtest/gtest.h>

#include "game.h"
#include "testsupport.h"

using Zendrik::FrameStatus;
using Zendrik::Game;

namespace {
BITMAP* drawnStatus(int fps, const FrameStatus& status) {
  BITMAP* page = create_bitmap(800, 600);
  clear_to_color(page, makecol(0, 0, 0));
  Game::drawStatusLines(page, fps, status);
  return page;
}

BITMAP* drawnText(const char* text, int x) {
  BITMAP* page = create_bitmap(800, 600);
  clear_to_color(page, makecol(0, 0, 0));
  textout_ex(page, font, text, x, 0, makecol(255, 255, 255), -1);
  return page;
}

// The right edge x2 is not compared, so 0 to 800 covers an 800-pixel page without reading past it.
bool sameRow(BITMAP* a, BITMAP* b, int x1, int x2) {
  for (int y = 0; y < text_height(font); ++y)
    for (int x = x1; x < x2; ++x)
      if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
  return true;
}
}  // namespace

TEST(StatusLines, FrameRateLineAlone) {
  FrameStatus status;
  status.objectCount = 12;
  BITMAP* page = drawnStatus(58, status);
  BITMAP* expected = drawnText("FPS: 58  Objects: 12", 20);
  // Comparing the full width also shows that no player line appears from x = 200 on.
  EXPECT_TRUE(sameRow(page, expected, 0, 800));
  destroy_bitmap(page);
  destroy_bitmap(expected);
}

TEST(StatusLines, PlayerLineWhenThereIsAMainPlayer) {
  FrameStatus status;
  status.hasMainPlayer = true;
  status.health = 73;
  status.kills = 2;
  status.headshots = 1;
  status.centralX = 410;
  status.centralY = -5;
  BITMAP* page = drawnStatus(60, status);
  BITMAP* expected = drawnText("HP: 73  Kills: 2  Headshots: 1  X: 410  Y: -5", 200);
  // Starts at 200 because the frame rate line, which the expected page lacks, is drawn to the left
  // of it.
  EXPECT_TRUE(sameRow(page, expected, 200, 800));
  destroy_bitmap(page);
  destroy_bitmap(expected);
}
