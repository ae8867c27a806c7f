#ifndef ZENDRIK_RECORDING_H
#define ZENDRIK_RECORDING_H

#include <istream>
#include <string>
#include <vector>

#include "inputevent.h"

namespace Zendrik {

// A game played, as text, one item a line, in this order:
//   zendrik-recording 1            the format and its version
//   seed N                         the random generator's seed
//   content PATH DIGEST            one per script, map, role and picture file
//   FRAME ...                      the input events, by frame (see InputEvent)
//   FRAME end                      the frames played; nothing follows
// # starts a comment. Played back from the same content, the events make the
// same game again, frame for frame.
struct ContentFile {
  std::string path;    // relative to the content folder
  std::string digest;  // digestOf its bytes
  int line = 0;        // where the recording names it
};

struct Recording {
  static constexpr int formatVersion = 1;

  unsigned seed = 0;
  std::vector<ContentFile> content;
  std::vector<InputEvent> events;  // by frame
  long long frames = 0;            // the frames played, from the end line
};

struct RecordingRead {
  Recording recording;
  std::string problem;  // "NAME:LINE: what is wrong", empty when the whole recording reads
};

RecordingRead readRecording(std::istream& in, const std::string& name);
// The first file of the recording that is missing or changed in `folder`, as
// "NAME:LINE: what is wrong"; empty when all are as recorded.
std::string checkContent(const Recording& recording, const std::string& name, const std::string& folder);
// Reads the recording `file` and checks it against the content in `folder`.
RecordingRead loadRecording(const std::string& file, const std::string& folder);
// The files that identify a level's content in `folder`: every file under its
// script, map and image folders, by path, in a fixed order.
std::vector<ContentFile> listContent(const std::string& folder);

}  // namespace Zendrik

#endif
