#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;

namespace {
struct Report {
  int x = 0;
  float vx = 0;
  int crosshairX = 0, crosshairY = 0;
  int dialog = -1;
  int hp = -1;
  int kills = -1;
  int enemyX = -1, enemyTop = -1;  // screen pixels
};

// The last whole report line the scene printed: the output is read while the
// scene writes it, so its last line may not be finished yet.
Report latest(const GameProcess& game) {
  std::string out = game.output();
  out.erase(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
  Report r;
  size_t at = out.rfind("scene: ");
  if (at == std::string::npos) return r;
  std::sscanf(out.c_str() + at, "scene: x=%d vx=%f crosshair=%d,%d dialog=%d hp=%d kills=%d enemy=%d,%d", &r.x, &r.vx,
              &r.crosshairX, &r.crosshairY, &r.dialog, &r.hp, &r.kills, &r.enemyX, &r.enemyTop);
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

// The last few reports, for a failure's message.
std::string recentOutput(const GameProcess& game) {
  std::string out = game.output();
  return out.substr(out.size() > 400 ? out.size() - 400 : 0);
}

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    GameProcess::Options scene;
    scene.program = ZENDRIK_FIGHTERS_SCENE;
    scene.arguments = arguments();
    game.emplace(content.path(), scene);
    ASSERT_TRUE(game->waitForWindow()) << game->output() << game->errors();
    ASSERT_TRUE(waitFor(*game, [](const Report& r) { return r.dialog == 1; })) << game->output();
  }
  void TearDown() override {
    game->tapKey("Escape");
    EXPECT_EQ(game->waitForExit(), 0);
  }
  virtual std::vector<std::string> arguments() const { return {}; }
  // The speech box refuses to close during its first 30 frames.
  void closeTheSpeechBox() {
    game->moveMouse(400, 300);
    pause(1500);
    game->click();
    ASSERT_TRUE(waitFor(*game, [](const Report& r) { return r.dialog == 0; })) << game->output();
  }
  // Moves the pointer and waits until the crosshair stands on it.
  bool aimAt(int x, int y) {
    game->moveMouse(x, y);
    return waitFor(
        *game, [x, y](const Report& r) { return r.crosshairX == x && r.crosshairY == y; }, 5);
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

namespace {
// The scene with a computer fighter with a rifle standing between the main
// fighter and its ally.
class BattleTest : public SceneTest {
 protected:
  std::vector<std::string> arguments() const override { return {"battle"}; }
  // The computer fighter decides every 20 ticks and often misses.
  bool waitForTheMainPlayerToBeHit() {
    return waitFor(
        *game, [](const Report& r) { return r.hp >= 0 && r.hp < 100; }, 30);
  }
  // Where the main fighter's shots wound the computer fighter well: a little
  // below the top of its box.
  bool aimAtTheEnemy() {
    Report r = latest(*game);
    return aimAt(r.enemyX, r.enemyTop + 12);
  }
};

// The bar's health bar: the left part of a 128-pixel image at (128, 52), 12 high.
constexpr int healthBarX = 128;
constexpr int healthBarRow = 57;
constexpr int fullBarWidth = 128;
constexpr int barBottom = 92;  // the backdrop's height

int countPixels(BITMAP* shot, Rgb colour, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (pixelAt(shot, x, y) == colour) ++count;
  return count;
}

// The last column of the health bar's red, whatever the shade of its segments.
int healthBarEnd(BITMAP* shot) {
  int end = healthBarX - 1;
  for (int x = healthBarX; x < healthBarX + fullBarWidth; ++x) {
    Rgb p = pixelAt(shot, x, healthBarRow);
    if (p.r > 120 && p.g < 80 && p.b < 80) end = x;
  }
  return end;
}

int barEndFor(int health) { return healthBarX + fullBarWidth * health / 100 - 1; }
}  // namespace

TEST_F(BattleTest, AComputerFighterShootsTheMainPlayer) {
  EXPECT_EQ(latest(*game).hp, 100);
  EXPECT_TRUE(waitForTheMainPlayerToBeHit()) << recentOutput(*game);
}

TEST_F(BattleTest, TheMainPlayerKillsWithTheMouse) {
  closeTheSpeechBox();
  EXPECT_EQ(latest(*game).kills, 0);
  for (int shot = 0; shot < 40 && latest(*game).kills == 0; ++shot) {
    aimAtTheEnemy();
    game->click();
    pause(300);
  }
  EXPECT_EQ(latest(*game).kills, 1) << recentOutput(*game);
}

TEST_F(BattleTest, AScreenshotShowsTheBarASparkAndBlood) {
  closeTheSpeechBox();
  ASSERT_TRUE(waitForTheMainPlayerToBeHit()) << "the main fighter bleeds";
  // Each shot leaves a spark for a sixth of a second, and a screenshot may
  // take longer than that under load: each try fires and takes a few. Every
  // shot kicks the crosshair, so each try aims afresh.
  BITMAP* shot = nullptr;
  int healthBefore = 0, healthAfter = 0;
  auto showsASpark = [&shot] { return countPixels(shot, Rgb{255, 255, 0}, 0, barBottom, 800, 600) > 0; };
  for (int tries = 0; tries < 10 && (shot == nullptr || !showsASpark()); ++tries) {
    aimAtTheEnemy();
    healthBefore = latest(*game).hp;
    game->mouseDown();
    for (int screenshots = 0; screenshots < 3 && (shot == nullptr || !showsASpark()); ++screenshots) {
      if (shot != nullptr) destroy_bitmap(shot);
      shot = game->screenshot();
    }
    game->mouseUp();
    pause(250);  // a report printed after the screenshot
    healthAfter = latest(*game).hp;
  }
  ASSERT_NE(shot, nullptr);

  // Health only falls, so the bar shown lies between the two reports' lengths;
  // a segment's dark edge may end it a pixel early.
  int end = healthBarEnd(shot);
  EXPECT_LE(end, barEndFor(healthBefore)) << healthBefore;
  EXPECT_GE(end, barEndFor(healthAfter) - 1) << healthAfter;
  EXPECT_LT(end, barEndFor(100)) << "the bar is no longer full";
  EXPECT_TRUE(showsASpark()) << "a spark's yellow ring";
  // No picture of the scene has this red: it is the drops', flying or lying.
  EXPECT_GT(countPixels(shot, Rgb{255, 0, 0}, 0, barBottom, 800, 600), 0) << "red drops";
  destroy_bitmap(shot);
}
