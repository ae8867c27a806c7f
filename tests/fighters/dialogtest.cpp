/*
 * Checks the game's speech box: how text is cut into lines and sized, where the box and its tail
 * land, how long it stays and how it is drawn. Setting the text lays the box out from its current
 * position, so nearly every test gives the position first. Time passes only through direct calls
 * to move, and pixels are read from the box's own image or from a page it is drawn on.
 */
#include <gtest/gtest.h>

#include "fighterfixture.h"
#include "robot.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
constexpr int lineHeight = 8 + 8;  // the built-in font's height and the spacing

class DialogTest : public FighterTest {
 protected:
  Dialog& dialog() { return game().getDialog(); }
  Rgb boxPixel(int x, int y) { return pixelAt(dialog().getBitmap(), x, y); }
  // Allegro's mask colour: these pixels of the box image are left out when it is drawn.
  const Rgb magenta{255, 0, 255};
  const Rgb black{0, 0, 0};
};
}  // namespace

TEST_F(DialogTest, NewlinesCutTheTextIntoLines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A newline ends a line and does not open another, so a trailing one adds nothing, yet empty
  // text still counts as one line.
  const Case cases[] = {{"Hold the line", {"Hold the line"}},
                        {"Hold\nfire", {"Hold", "fire"}},
                        {"Hold\n\nfire", {"Hold", "", "fire"}},
                        {"Hold\n", {"Hold"}},
                        {"", {""}},
                        {"\n", {""}},
                        {"a\n\n", {"a", ""}}};
  for (const Case& c : cases) {
    dialog().setPosition(100, 300).setText(c.text);
    EXPECT_EQ(dialog().getLines(), c.lines) << c.text;
    // Three lines, as in "Hold\n\nfire", give 3 * 16 + 28 = 76.
    EXPECT_EQ(dialog().getHeight(), static_cast<int>(c.lines.size()) * lineHeight + 28) << c.text;
  }
}

TEST_F(DialogTest, TheBoxIsSizedByItsWidestLine) {
  dialog().setPosition(100, 300).setText("Go\nright now");
  EXPECT_EQ(dialog().getWidth(), text_length(font, "right now") + 36);
  EXPECT_EQ(dialog().getHeight(), 2 * lineHeight + 28);
  dialog().setPosition(100, 300).setText("");
  EXPECT_EQ(dialog().getWidth(), 36);
}

TEST_F(DialogTest, TheBoxSitsAboveThePointWithItsTailOnTheLeft) {
  dialog().setPosition(100, 300).setText("Cover me");
  int w = dialog().getWidth(), h = dialog().getHeight();
  EXPECT_EQ(dialog().getX(), 100);
  EXPECT_EQ(dialog().getY(), 300 - h);
  // The tail reaches the bottom corner on the speaker's side; the bubble itself is inset by 10
  // pixels, so (9, 9) is still outside it.
  EXPECT_EQ(boxPixel(0, h - 1), black);
  EXPECT_EQ(boxPixel(w - 1, h - 1), magenta);
  EXPECT_EQ(boxPixel(0, 0), magenta);
  EXPECT_EQ(boxPixel(10, 10), black);
  EXPECT_EQ(boxPixel(w - 11, h - 11), black);
  EXPECT_EQ(boxPixel(9, 9), magenta);
}

TEST_F(DialogTest, NearTheRightEdgeTheBoxMovesLeftWithItsTailOnTheRight) {
  // With the camera at 400 the screen ends at x 1200, which a box starting at 1150 would cross.
  game().getMapSystem().setClientX(400);
  dialog().setPosition(1150, 300).setText("Cover me");
  int w = dialog().getWidth(), h = dialog().getHeight();
  EXPECT_EQ(dialog().getX(), 1150 - w);
  EXPECT_EQ(boxPixel(w - 1, h - 1), black);
  EXPECT_EQ(boxPixel(0, h - 1), magenta);
  // Just inside the screen, it stays where it is.
  dialog().setPosition(1200 - w, 300).setText("Cover me");
  // The right side falls exactly on 1200, the last position that does not flip the box.
  EXPECT_EQ(dialog().getX(), 1200 - w);
}

TEST_F(DialogTest, TextIsWhiteWhateverTheSpeakersColour) {
  dialog().setPosition(100, 300).setText("I").setColor(makecol(255, 0, 0));
  bool white = false;
  // The cell of the first letter, 18 pixels in from each side; one white pixel in it is enough.
  for (int y = 18; y < 26; ++y)
    for (int x = 18; x < 26; ++x) white = white || boxPixel(x, y) == Rgb{255, 255, 255};
  EXPECT_TRUE(white);
}

TEST_F(DialogTest, SettingTextAgainWithoutAPositionMovesTheBoxUp) {
  dialog().setPosition(100, 300).setText("Once");
  int h = dialog().getHeight();
  dialog().setText("Twice");
  // Each call lifts the box by its height from where it stands: 300, then 300 - h, then 300 - 2h,
  // as both texts have one line.
  EXPECT_EQ(dialog().getY(), 300 - 2 * h);
}

TEST_F(DialogTest, HideIsRefusedDuringTheFirstThirtyTicks) {
  dialog().setPosition(100, 300).setText("Wait").show();
  for (int t = 0; t < 10; ++t) dialog().move();
  dialog().hide();
  EXPECT_TRUE(dialog().isVisible());
  // 10 + 19 = 29 ticks, one short of the thirty after which hide works.
  for (int t = 0; t < 19; ++t) dialog().move();
  dialog().hide();
  EXPECT_TRUE(dialog().isVisible());
  dialog().move();
  dialog().hide();
  EXPECT_FALSE(dialog().isVisible());
}

TEST_F(DialogTest, TheBoxHidesItselfAfterItsDelay) {
  dialog().setPosition(100, 300).setText("Wait").setDelay(50).show();
  for (int t = 0; t < 50; ++t) dialog().move();
  EXPECT_TRUE(dialog().isVisible());
  // The box outlasts its delay of 50 ticks and goes on the 51st.
  dialog().move();
  EXPECT_FALSE(dialog().isVisible());
  // The count starts afresh here: the 51 ticks already spent do not shorten the 300.
  dialog().setDelay(300).show();
  for (int t = 0; t < 300; ++t) dialog().move();
  EXPECT_TRUE(dialog().isVisible());
  dialog().move();
  EXPECT_FALSE(dialog().isVisible());
}

// The bubble darkens what lies under it, the rest of the box image leaves it be.
TEST_F(DialogTest, DrawsTranslucentlyAtItsPlaceLessTheCamera) {
  dialog().setPosition(300, 300).setText("Look").show();
  BITMAP* page = create_bitmap(800, 600);
  clear_to_color(page, makecol(255, 255, 255));
  dialog().draw(page, 100, 50);
  int left = 300 - 100, top = 300 - dialog().getHeight() - 50;
  // Inside the bubble's inset of 10 but short of the text at 18, so only the background is
  // measured.
  Rgb bubble = pixelAt(page, left + 12, top + 12);
  // 200 of 255 black over white.
  for (int channel : {bubble.r, bubble.g, bubble.b}) EXPECT_NEAR(channel, 55, 2);
  EXPECT_EQ(pixelAt(page, left + 1, top + 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixelAt(page, left - 1, top + 12), (Rgb{255, 255, 255}));
  // With no delay the first move hides the box, and drawing it then leaves the page white.
  dialog().setDelay(0).show().move();
  clear_to_color(page, makecol(255, 255, 255));
  dialog().draw(page, 100, 50);
  EXPECT_EQ(pixelAt(page, left + 12, top + 12), (Rgb{255, 255, 255}));
  destroy_bitmap(page);
}

TEST_F(DialogTest, TheRobotStartsHiddenWithItsPicture) {
  Robot robot;
  EXPECT_FALSE(robot.isVisible());
  EXPECT_GT(robot.getWidth(), 0);
  EXPECT_GT(robot.getHeight(), 0);
  EXPECT_FALSE(robot.isCollidable());
}
