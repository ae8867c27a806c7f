#include <allegro.h>

#include <cstdio>

#include "game.h"

int main() {
  // Line-buffered, so that whoever reads our output through a pipe sees each line at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Owned by nobody: the library's exit handler shuts the library down.
  auto* game = new Zendrik::Game;
  std::printf("Starting Zendrik ...\n");
  set_window_title("Collision Test");
  if (!game->start()) {
    std::printf("Failed to start game.\n");
    return 1;
  }
  return 0;
}
END_OF_MAIN()
