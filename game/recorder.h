#ifndef ZENDRIK_RECORDER_H
#define ZENDRIK_RECORDER_H

#include <fstream>
#include <string>
#include <vector>

#include "inputsource.h"
#include "recording.h"

namespace Zendrik {

// Writes a recording as the game is played: the header at once, then each
// change of the controls the polls see, with its frame, as it comes, so that
// a game that ends any other way than through `finish` leaves a recording cut
// short, which playback refuses.
class Recorder {
 public:
  // False when `file` cannot be written.
  bool open(const std::string& file, unsigned seed, const std::vector<ContentFile>& content);
  // The controls that the poll for frame `frame` saw.
  void record(long long frame, const ControlState& state);
  // After the last frame: `frames` were played.
  void finish(long long frames);

 private:
  void write(const InputEvent& event);

  std::ofstream out;
  ControlState last;
};

}  // namespace Zendrik

#endif
