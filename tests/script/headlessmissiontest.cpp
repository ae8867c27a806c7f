// The demo mission played to its end without a window, on game time, by the
// same automated player as in the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headlessgame.h"
#include "missionplayer.h"
#include "testsupport.h"

using namespace ZendrikTest;

// ZENDRIK_SEED=N plays the game of another seed (default 1).
TEST(DemoMissionWithoutWindow, APlayerOnGameTimeFightsThroughToTheEnd) {
  const char* seedText = std::getenv("ZENDRIK_SEED");
  const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 1;
  const auto started = std::chrono::steady_clock::now();
  ScopedContentDir content(ScopedContentDir::DemoContent);
  HeadlessGame game(seed);
  ASSERT_NO_FATAL_FAILURE(playOpening(game));
  MissionPlayer player(game, fightBackdrop(content.path()));
  ASSERT_NO_FATAL_FAILURE(playToTheEnd(game, player));

  const std::string output = game.output();
  const std::chrono::duration<double> wallTime = std::chrono::steady_clock::now() - started;
  std::printf("Mission played in %lld s of game time with %zu restarts, in %.1f s\n", game.now() / framesPerSecond,
              countOf(output, "restarts\n"), wallTime.count());
  expectTheWholeMission(output);
}
