/*
 * Composes single frames of the game into a memory page, with no window involved, and looks at the
 * pixels, the lock and the camera afterwards. The Game is one instance shared by the tests, so its
 * state is reset before each of them.
 */
#include <gtest/gtest.h>

#include "game.h"
#include "gamestate.h"
#include "lock.h"
#include "testsupport.h"

using namespace Zendrik;
using ZendrikTest::pixelAt;
using ZendrikTest::Rgb;

namespace {
const Rgb crosshairGreen{0, 255, 0};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    ZendrikTest::resetGameState(800, 600);  // the crosshair in the middle of the page
    page = create_bitmap(800, 600);
  }
  void TearDown() override { destroy_bitmap(page); }

  // Samples x = 392, eight pixels left of the page's centre, at the centre's height.
  bool crosshairDrawn() { return pixelAt(page, 400 - 5 - 3, 300) == crosshairGreen; }

  Game& game = Game::getInstance();
  BITMAP* page = nullptr;
};
}  // namespace

TEST_F(FrameTest, ReleasesTheGameLockWhenDone) {
  game.updateFrame(page);
  // A successful try_lock owns the mutex, so it has to be given back before anything else takes
  // it.
  ASSERT_TRUE(gameLock.try_lock());
  gameLock.unlock();
}

TEST_F(FrameTest, DrawsTheCrosshairOnlyWhileNoSpeechBoxIsShown) {
  game.updateFrame(page);
  EXPECT_TRUE(crosshairDrawn());
  game.getDialog().setPosition(100, 500).setText("Hold the line.").show();
  game.updateFrame(page);
  EXPECT_FALSE(crosshairDrawn());
}

TEST_F(FrameTest, WithoutAMainPlayerTheCameraStays) {
  ASSERT_EQ(game.getMainPlayer(), nullptr);
  game.getMapSystem().setClientX(37);
  game.getMapSystem().setClientY(11);
  FrameStatus status = game.updateFrame(page);
  EXPECT_FALSE(status.hasMainPlayer);
  EXPECT_EQ(game.getMapSystem().getClientX(), 37);
  EXPECT_EQ(game.getMapSystem().getClientY(), 11);
}
