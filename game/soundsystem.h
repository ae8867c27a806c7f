#ifndef ZENDRIK_SOUNDSYSTEM_H
#define ZENDRIK_SOUNDSYSTEM_H

#include <string>
#include <vector>

namespace Zendrik {

class Sound;

// The game's named sounds, looked up and played by name.
class SoundSystem {
 public:
  SoundSystem() = default;
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  bool initialize();
  // The library's silent drivers: every sound loads and plays nothing.
  bool initializeSilent();
  Sound* addSound(const std::string& name, const std::string& file);
  Sound* getSound(const std::string& name) const;
  void playSound(const std::string& name);
  void removeSound(const std::string& name);
  void stopAll();
  void cleanup();

 private:
  bool initialize(int digitalDriver, int midiDriver);

  int pan = 128;
  int pitch = 1000;
  int volume = 255;
  std::vector<Sound*> sounds;
};

}  // namespace Zendrik

#endif
