// zendrik-assets ROOT: writes the demo's generated content under ROOT.
#include <allegro.h>

#include <cerrno>
#include <cstdio>

#include "assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT-FOLDER\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot initialise the game library: %s\n", allegro_error);
    return 1;
  }
  // Colour values and new bitmaps follow this depth, so it must be set before the first writer
  // draws anything.
  set_color_depth(32);
  std::string root = argv[1];
  bool written = writeGuiImages(root);
  // The call stands left of && so that a failed writer does not stop the later ones.
  written = writeRoles(root) && written;
  written = writePieces(root) && written;
  written = writePresents(root) && written;
  written = writeSounds(root) && written;
  return written ? 0 : 1;
}
END_OF_MAIN()
