#ifndef ZENDRIK_WORLDREPORT_H
#define ZENDRIK_WORLDREPORT_H

#include <string>

namespace Zendrik {

class World;

// How the run went, beside what the world holds.
struct RunSummary {
  long long frames = 0;  // frames played
  bool ended = false;    // the game's end flag was set (endgame, or Escape)
};

// The world as JSON, one line per fighter, in a fixed order and layout, so
// that the same run gives the same text: the run, the main player's kills and
// headshots, every fighter in registration order, and the count of the
// registered objects of each kind.
std::string worldReport(const World& world, const RunSummary& run);
// The report's digest: the line a game in the window prints at its end, which
// a play-back of its recording prints again, in the window or not.
std::string worldDigestLine(const World& world, const RunSummary& run);

}  // namespace Zendrik

#endif
