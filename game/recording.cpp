/*
 * Parses a recording's text into a Recording, checks the content files it names against a folder,
 * and lists such files with their digests. readRecording hands each line that holds a word to a
 * Reader, whose `part` decides which lines may come next; the first line that does not fit ends
 * the reading. loadRecording compares the content only after the text has read without a problem,
 * so an empty `problem` from it means that both steps passed.
 */
#include "recording.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "digest.h"

namespace Zendrik {

namespace fs = std::filesystem;

namespace {
const char* const formatWord = "zendrik-recording";
const char* const contentFolders[] = {"script", "map", "image"};

// Where a line may stand: each part follows the one before.
enum Part { Format, Seed, Content, Events, Ended };

// Holds `name` by reference, so a Reader must not outlive the string given to readRecording. What
// was read before a failure stays in `read`, beside the problem.
struct Reader {
  const std::string& name;
  RecordingRead read;
  Part part = Format;
  int line = 0;

  bool fail(const std::string& problem) {
    read.problem = name + ":" + std::to_string(line) + ": " + problem;
    return false;
  }
  bool readFormat(std::istream& words) {
    std::string word, version;
    words >> word >> version;
    if (word != formatWord) return fail("not a recording: it does not begin with " + std::string(formatWord));
    if (version != std::to_string(Recording::formatVersion))
      return fail("a recording of format version " + version + "; this game plays version " +
                  std::to_string(Recording::formatVersion));
    part = Seed;
    return true;
  }
  bool readSeed(std::istream& words) {
    std::string value;
    long long seed = 0;
    words >> value;
    // Read as a long long, so that 4294967296 is refused here instead of wrapping to 0 in the cast
    // to a 32-bit unsigned.
    if (!readWholeNumber(value, seed) || seed > 4294967295LL) return fail("expected: seed N, with N from 0 to 4294967295");
    read.recording.seed = static_cast<unsigned>(seed);
    part = Content;
    return true;
  }
  bool readContent(std::istream& words) {
    ContentFile file;
    file.line = line;
    if (!(words >> file.path >> file.digest)) return fail("expected: content PATH DIGEST");
    read.recording.content.push_back(file);
    return true;
  }
  bool readEvent(const std::string& frameWord, std::istream& words) {
    long long frame = 0;
    if (!readWholeNumber(frameWord, frame)) return fail("expected a frame number from 0, found " + frameWord);
    // Equal frames are allowed, as one frame may have several events: after an event at 12,
    // another at 12 passes and one at 11 fails. The end line passes the same test, so `frames` is
    // never below the last event's frame.
    const long long last = read.recording.events.empty() ? 0 : read.recording.events.back().frame;
    if (frame < last)
      return fail("out of order: an event for frame " + std::to_string(frame) + ", which is already past (frame " +
                  std::to_string(last) + " came before)");
    std::streampos rest = words.tellg();
    std::string word;
    if (words >> word && word == "end") {
      if (words >> word) return fail("unexpected " + word);
      read.recording.frames = frame;
      part = Ended;
      return true;
    }
    // The look ahead for "end" may have failed for want of a word, and seekg does nothing on a
    // failed stream, so the flags are cleared before going back to the word after the frame
    // number.
    words.clear();
    words.seekg(rest);
    InputEvent event;
    event.frame = frame;
    std::string problem = readInputEvent(words, event);
    if (!problem.empty()) return fail(problem);
    read.recording.events.push_back(event);
    part = Events;
    return true;
  }
  // `words` from the line's start.
  bool readLine(std::istream& words) {
    if (part == Format) return readFormat(words);
    std::string word;
    words >> word;
    if (part == Ended) return fail("out of order: " + word + " after the end line");
    if (part == Seed) return word == "seed" ? readSeed(words) : fail("expected: seed N");
    // Any other word is taken for a frame number, so a misspelled keyword is reported as one.
    // Content lines are optional: events or the end line may follow the seed directly.
    if (word != "seed" && word != "content") return readEvent(word, words);
    if (part == Events) return fail("out of order: a " + word + " line belongs before the events");
    return word == "content" ? readContent(words) : fail("out of order: a second seed line");
  }
};
}  // namespace

RecordingRead readRecording(std::istream& in, const std::string& name) {
  Reader reader{name, {}};
  std::string text;
  while (std::getline(in, text)) {
    ++reader.line;
    std::istringstream words(text.substr(0, text.find('#')));
    std::string first;
    // Tried on a copy, so that `words` still stands at the line's start for readLine. Blank and
    // comment lines are skipped but counted, which keeps the reported line numbers true to the
    // file.
    if (!(std::istringstream(words.str()) >> first)) continue;
    if (!reader.readLine(words)) return reader.read;
  }
  if (reader.part == Format) {
    reader.line = 1;
    reader.fail("empty: not a recording");
  } else if (reader.part != Ended) {
    reader.fail("cut short: the recording ends without its end line");
  }
  return reader.read;
}

// Files in the folder that the recording does not name are not looked at.
std::string checkContent(const Recording& recording, const std::string& name, const std::string& folder) {
  for (const ContentFile& file : recording.content) {
    const std::string where = name + ":" + std::to_string(file.line) + ": ";
    std::optional<std::string> digest = digestOfFile((fs::path(folder) / file.path).string());
    if (!digest) return where + "content file missing: " + file.path;
    if (*digest != file.digest) return where + "content changed since the recording: " + file.path;
  }
  return "";
}

RecordingRead loadRecording(const std::string& file, const std::string& folder) {
  std::ifstream in(file);
  if (!in) return {{}, file + ": cannot read the recording"};
  RecordingRead read = readRecording(in, file);
  if (read.problem.empty()) read.problem = checkContent(read.recording, file, folder);
  return read;
}

std::vector<ContentFile> listContent(const std::string& folder) {
  std::vector<ContentFile> files;
  for (const char* part : contentFolders) {
    std::error_code error;
    const fs::path root = fs::path(folder) / part;
    // With an error code instead of exceptions, a missing folder just adds no files.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      std::optional<std::string> digest = digestOfFile(it->path().string());
      if (digest) files.push_back({fs::relative(it->path(), folder, error).generic_string(), *digest});
    }
  }
  // Directory iteration has no specified order; sorting by path makes the list the same for the
  // same files.
  std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; });
  return files;
}

}  // namespace Zendrik
