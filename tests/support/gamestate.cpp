#include "gamestate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game.h"
#include "testsupport.h"

namespace ZendrikTest {

namespace {
constexpr int viewWidth = 800;  // pixels, the window the tests assume
constexpr int viewHeight = 600;
constexpr int defaultSpeechTicks = 300;  // a new speech box's display time
}  // namespace

void resetGameState(int mapWidth, int mapHeight) {
  Zendrik::Game& game = Zendrik::Game::getInstance();
  Zendrik::Dialog& dialog = game.getDialog();
  // Runs out any box left by an earlier test, whatever its age, and restores the default time.
  dialog.setDelay(0).show().move();
  dialog.setDelay(defaultSpeechTicks);
  loadEmptyMap(mapWidth, mapHeight);
  game.getMapSystem().setClientWidth(viewWidth).setClientHeight(viewHeight).setClientX(0).setClientY(0);
  game.getAimSystem().setX(viewWidth / 2);
  game.getAimSystem().setY(viewHeight / 2);
  game.unlockControl();
}

void loadEmptyMap(int width, int height) {
  std::string folder = makeTemporaryFolder();
  std::string map = folder + "/empty.map";
  writeTextFile(map, "0 " + std::to_string(width) + " " + std::to_string(height) + " 0 0 0 0\n");
  bool loaded = Zendrik::Game::getInstance().loadMap(map.c_str());
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(loaded) << width << "x" << height;
}

}  // namespace ZendrikTest
