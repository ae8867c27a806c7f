#ifndef ZENDRIK_GAMECLOCK_H
#define ZENDRIK_GAMECLOCK_H

namespace Zendrik {

// The game's clock of whole seconds.
//
// Nearly everything in the game counts ticks; what lasts a number of seconds
// instead (a grenade's fuse, the life of a blood drop) reads this clock through
// seconds() and never the wall clock. While the game plays, the clock follows
// the steady clock, counting from 0 at its first reading, so it only ever
// goes forwards: a wall clock stepped back by a time server or by hand stalls
// no fuse and keeps no drop lying for hours.
//
// Tests, benchmarks and runners without a window set the clock instead: after
// set() it stands on that second, after setFrame() on the start of that frame of
// game time (60 frames a second), until set again, which makes fuses, drops and
// the script's waits run exactly as the caller counts. run() lets it follow the
// steady clock again, going on from the second it stood on.
//
// Both threads may read it; the script thread never sets it, and setting it is
// done between frames, so plain atomics are enough.
class GameClock {
 public:
  static constexpr int framesPerSecond = 60;

  GameClock() = delete;

  static int seconds();
  // The same clock in milliseconds, for the script's waits; standing, it stands
  // on the start of its second or frame.
  static long long milliseconds();
  static void set(int second);
  static void setFrame(long long frame);
  static void run();
};

}  // namespace Zendrik

#endif
