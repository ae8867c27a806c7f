// libFuzzer target: any text is read as an animation description and loaded
// with the demo's own sheets; then every action it gives is chosen, stepped
// for a while, given an arbitrary frame, and drawn both ways round.

#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "animation.h"

namespace {

// Ticks each action runs: past the first frames, and past the hold of the
// demo's actions (3 and 4 extra ticks) more than once.
constexpr int ticksPerAction = 40;

const std::string contentFolder = ZENDRIK_DEMO_CONTENT "/";
BITMAP* page = nullptr;

void drawBothWays(Zendrik::Animation& animation) {
  for (int direction : {0, 1}) {
    animation.setDirection(direction);
    // Partly off the page, so that clipping runs too.
    animation.draw(page, -7, -9);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "Cannot initialise the game library: %s\n", allegro_error);
    std::abort();
  }
  set_color_depth(32);
  // Without a display the library's message box writes to the standard output;
  // libFuzzer reports on the standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  page = create_bitmap(64, 64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Zendrik::AnimationDescription description = Zendrik::readAnimationDescription(in);
  // Descriptions name their sheets relative to the content folder, as in the
  // game; the working folder stays where libFuzzer finds its corpus.
  for (Zendrik::ActionRecord& record : description.actions) record.sheet = contentFolder + record.sheet;
  Zendrik::Animation animation;
  animation.load(description, "fuzz input");
  for (const Zendrik::ActionRecord& record : description.actions) {
    // The player overrides the loop flag; turn it about here.
    animation.setAction(record.index, record.loopFlag == 0);
    for (int tick = 0; tick < ticksPerAction; ++tick) animation.nextFrame();
    drawBothWays(animation);
    animation.setFrame(record.frameRate);
    animation.getFrameWidth();
    drawBothWays(animation);
  }
  return 0;
}
