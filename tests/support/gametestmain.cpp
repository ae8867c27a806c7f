#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The game loads its sounds relative to the working directory.
  std::filesystem::current_path(ZENDRIK_DEMO_CONTENT);
  auto* game = new Zendrik::Game;
  // The sounds are read on a thread of their own, by paths relative to the
  // working directory, which the tests change: they are all in first.
  game->getSoundSystem().awaitLoading();
  set_color_depth(32);
  int result = RUN_ALL_TESTS();
  // Destroys the world the tests left and then shuts the library down: a
  // process whose game cannot be destroyed fails here.
  delete game;
  return result;
}
