// The demo mission in the real window, played with the real keyboard and
// mouse on a private display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "gameprocess.h"
#include "missionplayer.h"
#include "testsupport.h"
#include "windowgame.h"

using namespace ZendrikTest;

namespace {

// The checks of the player's own process do not see the game's sanitizer
// reports, which the game writes to its error output.
void expectNoSanitizerReports(const GameProcess& process) {
  EXPECT_EQ(process.errors().find("runtime error"), std::string::npos) << process.errors();
}

// ZENDRIK_RECORD=PATH.rec records the game played, for the recordings that
// the test command plays back without a window (tools/record.sh), and keeps
// what the game printed beside it, as PATH.expected.
std::optional<std::string> recordingAsked() {
  const char* path = std::getenv("ZENDRIK_RECORD");
  return path != nullptr ? std::optional<std::string>(path) : std::nullopt;
}

GameProcess::Options recordedIf(const std::optional<std::string>& recording) {
  GameProcess::Options options;
  if (recording) options.arguments = {"--record", *recording};
  return options;
}

void keepTheOutput(const std::optional<std::string>& recording, const GameProcess& process) {
  if (recording) writeTextFile(std::filesystem::path(*recording).replace_extension(".expected"), process.levelOutput());
}

}  // namespace

TEST(DemoMission, TheOpeningHandsControlBackAndTeachesTheControls) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess process(content.path());
  ASSERT_TRUE(process.waitForWindow());
  WindowGame game(process);
  ASSERT_NO_FATAL_FAILURE(playOpening(game));
  expectTheOpening(game.output());
  expectNoSanitizerReports(process);
}

// The demo as shipped, played to its end with the keyboard and the mouse.
TEST(DemoMission, APlayerWithKeyboardAndMouseFightsThroughToTheEnd) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  const std::optional<std::string> recording = recordingAsked();
  GameProcess process(content.path(), recordedIf(recording));
  ASSERT_TRUE(process.waitForWindow());
  WindowGame game(process);
  ASSERT_NO_FATAL_FAILURE(playOpening(game));
  MissionPlayer player(game, fightBackdrop(content.path()));
  ASSERT_NO_FATAL_FAILURE(playToTheEnd(game, player));

  const std::string output = game.output();
  std::printf("Mission played in %lld s with %zu restarts\n", game.now() / framesPerSecond,
              countOf(output, "restarts\n"));
  expectTheWholeMission(output);
  expectNoSanitizerReports(process);
  keepTheOutput(recording, process);
}

// A session to record (ZENDRIK_RECORD, with tools/record.sh), ended with the
// window's close button.
TEST(DemoMission, DISABLED_ASessionToRecord) {
  const std::optional<std::string> recording = recordingAsked();
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess process(content.path(), recordedIf(recording));
  ASSERT_TRUE(process.waitForWindow());
  WindowGame game(process);
  ASSERT_NO_FATAL_FAILURE(playASession(game, fightBackdrop(content.path())));
  process.pressCloseButton();
  ASSERT_EQ(process.waitForExit(), 0) << game.output();
  expectNoScriptFaults(game.output());
  keepTheOutput(recording, process);
}

// The demo played by a newcomer: one sample of a game of chance, so not one
// of the suite's tests. tests/script/fairness.sh plays it several times side
// by side and counts the runs that meet the bar. With ZENDRIK_SHOTS set to a
// folder, pictures of the fights are saved there.
TEST(DemoMission, DISABLED_ANewcomerPlaysThroughToTheEnd) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess process(content.path());
  ASSERT_TRUE(process.waitForWindow());
  WindowGame game(process);
  const char* shots = std::getenv("ZENDRIK_SHOTS");
  auto picture = [shots](const std::string& name) {
    if (shots != nullptr) WindowGame::saveScreenTo(std::string(shots) + "/" + name);
  };
  ASSERT_NO_FATAL_FAILURE(playOpening(game));

  MissionPlayer player(game, fightBackdrop(content.path()), newcomer);
  // The robot's word and the fades take a few seconds; then the encounter's
  // start is in view again.
  player.onRestart([&game, &picture](size_t restart) {
    game.wait(framesIn(std::chrono::seconds(8)));
    picture("restart-" + std::to_string(restart) + ".png");
  });
  player.fightWith("2");
  ASSERT_TRUE(player.playUntil("Encounter 1 begins\n", missionBound)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 1 won\n", missionBound)) << game.output();
  size_t firstFightRestarts = player.restartCount();
  picture("encounter1-won.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 begins\n", missionBound)) << game.output();
  player.fightWith("1");
  ASSERT_TRUE(player.playUntil("Raider down", missionBound)) << game.output();
  picture("encounter2-raider-down.png");
  ASSERT_TRUE(player.playUntil("Encounter 2 won\n", missionBound)) << game.output();
  ASSERT_TRUE(player.playUntil("Encounter 3 begins\n", missionBound)) << game.output();
  ASSERT_TRUE(player.playUntil("Raider down", missionBound)) << game.output();
  picture("encounter3-raider-down.png");
  ASSERT_TRUE(player.playUntil("Mission accomplished\n", missionBound)) << game.output();
  std::printf("Newcomer: encounter 1 won after %zu restarts; mission accomplished after %zu restarts in %lld s\n",
              firstFightRestarts, player.restartCount(), game.now() / framesPerSecond);
  ASSERT_TRUE(game.waitForOutput("Result: ", framesIn(std::chrono::seconds(30)))) << game.output();
  game.click();
  EXPECT_EQ(game.waitForExit(framesIn(std::chrono::seconds(60))), 0);
  expectNoScriptFaults(game.output());
}
