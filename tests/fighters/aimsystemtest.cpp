#include <gtest/gtest.h>

#include "fighterfixture.h"
#include "frontsight.h"
#include "sound.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
class AimSystemTest : public FighterTest {
 protected:
  // The input system remembers where its last poll saw the pointer, and the
  // crosshair leaves a pointer there alone: start each test from a known poll.
  void SetUp() override {
    FighterTest::SetUp();
    position_mouse(5, 5);
    game().getInputSystem().doInput(game().getFrame());
  }
  AimSystem& crosshair() { return game().getAimSystem(); }
  // Where the pointer is after a frame step with the crosshair at (x, y).
  std::pair<int, int> pointerAfterStep(int x, int y) {
    position_mouse(5, 5);
    crosshair().setX(x);
    crosshair().setY(y);
    crosshair().move();
    return {mouse_x, mouse_y};
  }
};
}  // namespace

TEST_F(AimSystemTest, TheCrosshairHoldsThePointerWhileTheMainFighterLives) {
  Player* p = addStandingFighter(300);
  EXPECT_EQ(pointerAfterStep(300, 200), std::make_pair(5, 5)) << "no main player";
  game().setMainPlayer(p);
  EXPECT_EQ(pointerAfterStep(300, 200), std::make_pair(300, 200));
  for (auto [x, y] : {std::pair{0, 200}, {800, 200}, {300, 0}, {300, 600}, {-40, 200}})
    EXPECT_EQ(pointerAfterStep(x, y), std::make_pair(5, 5)) << x << ", " << y;
  p->die();
  EXPECT_EQ(pointerAfterStep(300, 200), std::make_pair(5, 5));
}

TEST_F(AimSystemTest, APointerMovedSinceThePollIsNotPulledBack) {
  game().setMainPlayer(addStandingFighter(300));
  position_mouse(300, 200);
  game().getInputSystem().doInput(game().getFrame());
  crosshair().setX(300);
  crosshair().setY(200);
  position_mouse(350, 220);  // the player's move after this frame's poll
  crosshair().move();
  EXPECT_EQ(std::make_pair(mouse_x, mouse_y), std::make_pair(350, 220));
}

TEST_F(AimSystemTest, AKickMovesTheCrosshairAndItSettles) {
  crosshair().setX(400);
  crosshair().setY(300);
  crosshair().getFrontSight().setVelocity(Vector(0, 0));
  crosshair().jump(30);
  EXPECT_EQ(crosshair().getFrontSight().getDivergence(), 35);
  for (int frame = 0; frame < 300; ++frame) crosshair().move();
  EXPECT_EQ(crosshair().getFrontSight().getVelocity().x, 0);
  EXPECT_EQ(crosshair().getFrontSight().getVelocity().y, 0);
  EXPECT_LE(crosshair().getFrontSight().getDivergence(), 5);
}

// The game's own registry, filled at start-up from the demo's files.
TEST(GameSounds, TheSixNamesPlayAtFullVolumeCentredAndUnchanged) {
  SoundSystem& sounds = Game::getInstance().getSoundSystem();
  if (sounds.getSound("gun") == nullptr || digi_card == DIGI_NONE) GTEST_SKIP() << "no sound output on this machine";
  for (const char* name : {"gun", "pistol", "grenade_hitground", "grenade_explode", "pistol_reload", "gun_reload"}) {
    Sound* s = sounds.getSound(name);
    ASSERT_NE(s, nullptr) << name;
    ASSERT_NE(s->getSample(), nullptr) << name;
    sounds.playSound(name);
    int voice = -1;
    for (int v = 0; v < 256 && voice < 0; ++v)
      if (voice_check(v) == s->getSample()) voice = v;
    ASSERT_GE(voice, 0) << name << " is not playing";
    EXPECT_EQ(voice_get_volume(voice), 255) << name;
    EXPECT_EQ(voice_get_pan(voice), 128) << name;
    EXPECT_EQ(voice_get_frequency(voice), static_cast<int>(s->getSample()->freq)) << name;
  }
  sounds.stopAll();
}
