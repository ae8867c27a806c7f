/*
 * Starts Google Test and then Allegro without a system driver, so these tests run with no display.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::printf("Cannot initialise the game library: %s\n", allegro_error);
    return 1;
  }
  set_color_depth(32);
  return RUN_ALL_TESTS();
}
