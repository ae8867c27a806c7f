#ifndef ZENDRIK_SOUNDSYSTEM_H
#define ZENDRIK_SOUNDSYSTEM_H

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zendrik {

class Sound;

// The game's named sounds, looked up and played by name. Their files are read
// on a thread of their own once the library's sound is set up, beside what the
// game sets up next (its window); every call that looks at the sounds waits
// for the reading to end.
class SoundSystem {
 public:
  SoundSystem() = default;
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // The files of the game's named sounds, each once, for checks of a content folder.
  static std::vector<std::string> soundFiles();

  bool initialize();
  // The library's silent drivers: every sound loads and plays nothing.
  bool initializeSilent();
  Sound* addSound(const std::string& name, const std::string& file);
  Sound* getSound(const std::string& name) const;
  void playSound(const std::string& name);
  void removeSound(const std::string& name);
  void stopAll();
  void cleanup();
  // Returns once the set-up's reading of the files has ended.
  void awaitLoading() const;

 private:
  bool initialize(int digitalDriver, int midiDriver);
  Sound* add(const std::string& name, const std::string& file);

  int pan = 128;
  int pitch = 1000;
  int volume = 255;
  std::vector<Sound*> sounds;
  mutable std::mutex loadingMutex;  // the game's threads may all play sounds
  mutable std::thread loading;
};

}  // namespace Zendrik

#endif
