#ifndef ZENDRIK_SOUNDSYSTEM_H
#define ZENDRIK_SOUNDSYSTEM_H

namespace Zendrik {

// The game's named sounds.
class SoundSystem {
 public:
  bool initialize();
};

}  // namespace Zendrik

#endif
