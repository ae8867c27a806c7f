// The real game, faded in from its first frame, for tests that look at the
// window before any level script exists to fade it in.
#include <cstdio>

#include "game.h"

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  auto* game = new Zendrik::Game;
  std::printf("Starting Zendrik ...\n");
  set_window_title("Collision Test");
  game->getScreen().fadeIn();
  return game->start() ? 0 : 1;
}
END_OF_MAIN()
