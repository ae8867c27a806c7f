#ifndef ZENDRIK_SOUND_H
#define ZENDRIK_SOUND_H

#include <allegro.h>

#include <string>

namespace Zendrik {

// One named sound: a digital sample or a MIDI piece, with how it is played.
class Sound {
 public:
  Sound() = default;
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  Sound& setName(const std::string& n);
  const std::string& getName() const { return name; }
  bool load(const std::string& file);
  void play();
  void play(int vol);
  void stop();

  Sound& setPan(int p);
  int getPan() const { return pan; }
  Sound& setPitch(int p);
  int getPitch() const { return pitch; }
  Sound& setVolume(int v);
  int getVolume() const { return volume; }
  SAMPLE* getSample() const { return sample; }

 private:
  void release();

  std::string name;
  SAMPLE* sample = nullptr;
  MIDI* midi = nullptr;
  int pan = 128;      // 0 left … 255 right
  int pitch = 1000;   // thousandths of the recorded frequency
  int volume = 255;   // 0 … 255
};

}  // namespace Zendrik

#endif
