#ifndef ZENDRIK_TESTSUPPORT_H
#define ZENDRIK_TESTSUPPORT_H

#include <allegro.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "reporter.h"

namespace ZendrikTest {

// A temporary working folder for one test: the game reads all its content
// relative to the working directory. Restores the previous one on destruction.
class ScopedContentDir {
 public:
  enum Contents { Empty, DemoContent };
  explicit ScopedContentDir(Contents contents = Empty);
  ~ScopedContentDir();
  ScopedContentDir(const ScopedContentDir&) = delete;
  ScopedContentDir& operator=(const ScopedContentDir&) = delete;

  const std::string& path() const { return dir; }
  std::string file(const std::string& relative) const { return dir + "/" + relative; }

 private:
  std::string dir;
  std::string previous;
};

// Sets, or with a null value unsets, a variable of this process's environment,
// which the programs it starts inherit, until the end of its scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const char* value);

  const char* name;
  std::optional<std::string> previous;
};

// Takes what the game reports while it lives, in place of the standard output
// and the message box: each report as its text, in order, and a line end after
// each but output that has none. The script thread reports too, so reading is
// guarded.
class CapturedReports {
 public:
  CapturedReports();
  ~CapturedReports();
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;

  // Every report, or only those shown at `where`.
  std::string text(std::optional<Zendrik::ReportDestination> where = std::nullopt) const;

 private:
  struct Report {
    Zendrik::ReportDestination where;
    std::string text;
  };
  mutable std::mutex guard;
  std::vector<Report> reports;
  Zendrik::ReportSink replaced;
};

// A fresh folder under the system's temporary folder; the caller removes it.
std::string makeTemporaryFolder();
// Writes `text` to `path`, creating the folders on the way.
void writeTextFile(const std::string& path, const std::string& text);
std::string readTextFile(const std::string& path);
// Copies the demo's generated content (images, sounds, scripts) into `target`.
void copyDemoContent(const std::string& target);

// Whether `parts` stand in `output` one after another, in that order.
bool printedInOrder(const std::string& output, const std::vector<std::string>& parts);
// How often `part` stands in `text`, overlapping ones included.
size_t countOf(const std::string& text, const std::string& part);

// The pixel at (x, y) as red, green and blue, for comparisons that do not
// depend on the colour depth or channel order.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb pixelAt(BITMAP* bitmap, int x, int y);

// How the game's loading of a picture file differs from the library's
// load_bitmap at the current colour depth and channel order: empty when the
// two give the same size, depth and pixels.
std::string differenceFromLibrary(const std::string& file);
// The same for a picture of the file the game has loaded already (or null).
std::string differenceFromLibrary(const std::string& file, BITMAP* ours);
// Every BMP file of the demo's generated content.
std::vector<std::string> demoPictures();

}  // namespace ZendrikTest

#endif
