#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The game loads its sounds relative to the working directory.
  std::filesystem::current_path(ZENDRIK_DEMO_CONTENT);
  // Like the program, the tests never delete the game: the library's exit
  // handler shuts the library down.
  new Zendrik::Game;
  set_color_depth(32);
  return RUN_ALL_TESTS();
}
