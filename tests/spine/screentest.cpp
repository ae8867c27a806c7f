#include <gtest/gtest.h>

#include "game.h"
#include "testsupport.h"

using namespace Zendrik;
using ZendrikTest::pixelAt;
using ZendrikTest::Rgb;

namespace {
const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test draws on pages that
    // were not made.
    ASSERT_TRUE(screen.setVideoMode(800, 600, 32));
    // Starting from black lets a test tell a frame that was shown from one that was held back.
    clear_to_color(screen.getCurrentPage(), makecol(0, 0, 0));
  }

  // Composes a white frame, as the main loop composes each frame anew, and shows it.
  Rgb showWhiteFrame() {
    clear_to_color(screen.getBufferPage(), makecol(255, 255, 255));
    screen.flip();
    return pixelAt(screen.getCurrentPage(), 400, 300);
  }

  Screen& screen = Game::getInstance().getScreen();
};
}  // namespace

// The window's mode sets the order of the colour channels, which the game's
// loading of pictures must follow as the library's does, also for pictures
// decoded before the mode was set.
TEST_F(ScreenTest, PicturesLoadAsTheLibraryLoadsThemInTheWindow) {
  BitmapCache decodedAhead;
  decodedAhead.decodeAhead(ZendrikTest::demoPictures());
  for (const std::string& picture : ZendrikTest::demoPictures()) {
    EXPECT_EQ(ZendrikTest::differenceFromLibrary(picture), "") << picture;
    EXPECT_EQ(ZendrikTest::differenceFromLibrary(picture, decodedAhead.load(picture).get()), "") << picture << " ahead";
  }
}

TEST_F(ScreenTest, PagesHaveTheModeSize) {
  EXPECT_EQ(screen.getWidth(), 800);
  EXPECT_EQ(screen.getHeight(), 600);
  EXPECT_EQ(screen.getBitsPerPixel(), 32);
  EXPECT_EQ(screen.getBufferPage()->w, 800);
  EXPECT_EQ(screen.getCurrentPage()->h, 600);
}

TEST_F(ScreenTest, SettingTheModeAgainReplacesThePages) {
  // The display has room for one full-size video page only, so the second mode
  // succeeds only if the first mode's page was released.
  ASSERT_TRUE(screen.setVideoMode(640, 480, 32));
  EXPECT_EQ(screen.getBufferPage()->w, 640);
  EXPECT_EQ(screen.getCurrentPage()->w, 640);
}

TEST_F(ScreenTest, NothingReachesTheWindowBeforeTheFirstFadeIn) {
  screen.fadeOut();
  // These frames run the fade-out to its end, so the white frame after them is flipped while the
  // mode is Invisible.
  for (int frame = 0; frame < 52; ++frame) showWhiteFrame();
  ASSERT_EQ(screen.getFadeMode(), Invisible);
  EXPECT_EQ(showWhiteFrame(), black);
}

TEST_F(ScreenTest, FadeInDrawsFiftyTwoOverlayFramesThenPlainCopies) {
  screen.fadeIn();
  EXPECT_EQ(showWhiteFrame(), black);  // darkness 255
  Rgb previous = black;
  // Darkness goes from 255 to 0 over 52 frames, which is 51 steps, or 5 a step if they are even.
  for (int frame = 2; frame <= 51; ++frame) {
    Rgb shown = showWhiteFrame();
    EXPECT_GE(shown.r, previous.r) << "frame " << frame;
    EXPECT_EQ(screen.getFadeMode(), FadeIn) << "frame " << frame;
    previous = shown;
  }
  EXPECT_EQ(showWhiteFrame(), white);  // the 52nd frame has darkness 0
  EXPECT_EQ(screen.getFadeMode(), Visible);
  EXPECT_EQ(showWhiteFrame(), white);
}

TEST_F(ScreenTest, FadeOutEndsBlackAndStopsUpdatingTheWindow) {
  screen.fadeIn();
  for (int frame = 0; frame < 52; ++frame) showWhiteFrame();
  screen.fadeOut();
  EXPECT_EQ(showWhiteFrame(), white);  // darkness 0
  // With the frame before and the one checked below, this makes the full 52.
  for (int frame = 2; frame <= 51; ++frame) showWhiteFrame();
  EXPECT_EQ(screen.getFadeMode(), FadeOut);
  EXPECT_EQ(showWhiteFrame(), black);  // darkness 255
  EXPECT_EQ(screen.getFadeMode(), Invisible);
  EXPECT_EQ(showWhiteFrame(), black);
}

TEST_F(ScreenTest, FadeOutDuringAFadeInRestartsFromNoDarkness) {
  screen.fadeIn();
  for (int frame = 0; frame < 10; ++frame) showWhiteFrame();
  screen.fadeOut();
  EXPECT_EQ(showWhiteFrame(), white);
  // The cut-short fade-in saves nothing: the fade-out still takes 52 frames, the first of them
  // checked above.
  for (int frame = 2; frame <= 52; ++frame) showWhiteFrame();
  EXPECT_EQ(screen.getFadeMode(), Invisible);
}

// Nothing composed for a frame the window shows black, or not at all, would
// reach it: no page is handed out for one, and the page, holding an older
// frame, is shown black, even when a fade begun meanwhile would show it.
TEST_F(ScreenTest, AFrameShownBlackIsNotDrawnAndShowsNoOlderOne) {
  const Rgb untouched{0, 0, 255};
  struct Case {
    const char* name;
    int framesIntoTheFadeIn;      // -1: no fade begun
    bool fadeOutMeanwhile;        // begun between the page's handing out and the flip
    bool drawn;
    Rgb shown;  // with the older frame white
  };
  const Case cases[] = {{"before any fade", -1, false, false, untouched},
                        {"at the fade-in's first frame", 0, false, false, black},
                        {"a fade-out begun meanwhile", 0, true, false, black},
                        {"faded in", 52, false, true, white}};
  for (const Case& c : cases) {
    ASSERT_TRUE(screen.setVideoMode(800, 600, 32));
    if (c.framesIntoTheFadeIn >= 0) screen.fadeIn();
    for (int frame = 0; frame < c.framesIntoTheFadeIn; ++frame) showWhiteFrame();
    clear_to_color(screen.getBufferPage(), makecol(255, 255, 255));
    clear_to_color(screen.getCurrentPage(), makecol(0, 0, 255));
    EXPECT_EQ(screen.takePageToDraw() != nullptr, c.drawn) << c.name;
    if (c.fadeOutMeanwhile) screen.fadeOut();
    screen.flip();
    EXPECT_EQ(pixelAt(screen.getCurrentPage(), 400, 300), c.shown) << c.name;
  }
  // The fade-in's second frame is drawn, darkened.
  screen.fadeIn();
  showWhiteFrame();
  EXPECT_NE(screen.takePageToDraw(), nullptr);
}
