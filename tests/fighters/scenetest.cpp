#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;

namespace {
struct Report {
  int x = 0;
  float vx = 0;
  int crosshairX = 0, crosshairY = 0;
  int dialog = -1;
};

// The last whole report line the scene printed: the output is read while the
// scene writes it, so its last line may not be finished yet.
Report latest(const GameProcess& game) {
  std::string out = game.output();
  out.erase(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
  Report r;
  size_t at = out.rfind("scene: ");
  if (at == std::string::npos) return r;
  std::sscanf(out.c_str() + at, "scene: x=%d vx=%f crosshair=%d,%d dialog=%d", &r.x, &r.vx, &r.crosshairX,
              &r.crosshairY, &r.dialog);
  return r;
}

// Waits, checking every 100 ms, until the scene reports what `wanted` accepts.
template <typename Wanted>
bool waitFor(const GameProcess& game, Wanted wanted, int seconds = 10) {
  for (int tries = 0; tries < seconds * 10; ++tries) {
    if (wanted(latest(game))) return true;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return false;
}

void pause(int ms) { std::this_thread::sleep_for(milliseconds(ms)); }

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    GameProcess::Options scene;
    scene.program = ZENDRIK_FIGHTERS_SCENE;
    game.emplace(content.path(), scene);
    ASSERT_TRUE(game->waitForWindow()) << game->output() << game->errors();
    ASSERT_TRUE(waitFor(*game, [](const Report& r) { return r.dialog == 1; })) << game->output();
  }
  void TearDown() override {
    game->tapKey("Escape");
    EXPECT_EQ(game->waitForExit(), 0);
  }
  // The speech box refuses to close during its first 30 frames.
  void closeTheSpeechBox() {
    game->moveMouse(400, 300);
    pause(1500);
    game->click();
    ASSERT_TRUE(waitFor(*game, [](const Report& r) { return r.dialog == 0; })) << game->output();
  }

  ScopedContentDir content{ScopedContentDir::DemoContent};
  std::optional<GameProcess> game;
};
}  // namespace

TEST_F(SceneTest, KeysAreSwallowedWhileTheSpeechBoxSpeaks) {
  int start = latest(*game).x;
  game->keyDown("d");
  pause(1000);
  game->keyUp("d");
  pause(300);
  EXPECT_EQ(latest(*game).x, start);
  EXPECT_EQ(latest(*game).dialog, 1);
}

TEST_F(SceneTest, TheFighterWalksWhileDIsHeldThenSlowsAndComesToRest) {
  closeTheSpeechBox();
  int start = latest(*game).x;
  // Held for a second, the fighter walks and slides about 240 pixels: short of
  // its ally, whom it would bump into and rebound from.
  game->keyDown("d");
  pause(1000);
  Report walking = latest(*game);
  EXPECT_GT(walking.x, start + 30) << game->output();
  EXPECT_GT(walking.vx, 0);
  game->keyUp("d");
  ASSERT_TRUE(waitFor(*game, [](const Report& r) { return r.vx == 0; })) << game->output();
  Report resting = latest(*game);
  EXPECT_GT(resting.x, walking.x) << "it slides on after the key is released";
  pause(500);
  EXPECT_EQ(latest(*game).x, resting.x);
}

TEST_F(SceneTest, TheCrosshairFollowsThePointer) {
  closeTheSpeechBox();
  for (auto [x, y] : {std::pair{520, 330}, {130, 410}, {700, 90}}) {
    game->moveMouse(x, y);
    EXPECT_TRUE(waitFor(
        *game, [x = x, y = y](const Report& r) { return r.crosshairX == x && r.crosshairY == y; }, 5))
        << x << ", " << y << "\n"
        << game->output().substr(game->output().size() > 400 ? game->output().size() - 400 : 0);
  }
}
