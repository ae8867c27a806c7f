/*
 * Gives the tests guards over process-wide state, file helpers, and comparisons of pictures and
 * printed text. Each guard saves the old environment value, report sink or working directory when
 * built and restores it when destroyed, so guards of one kind must end in reverse order. Picture
 * comparisons return a description of the first difference, or an empty string for none.
 */
#include "testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "bmpfile.h"

namespace fs = std::filesystem;

namespace ZendrikTest {

ScopedVariable::ScopedVariable(const char* name, const char* value) : name(name) {
  // A variable that was not set leaves previous empty, and the destructor then unsets it again;
  // one set to an empty text gets that text back.
  if (const char* given = std::getenv(name)) previous = given;
  set(value);
}

ScopedVariable::~ScopedVariable() { set(previous ? previous->c_str() : nullptr); }

void ScopedVariable::set(const char* value) {
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

// The sink holds this object's address, so the object must stay in place until its destructor has
// put the replaced sink back.
CapturedReports::CapturedReports()
    : replaced(Zendrik::setReportSink([this](Zendrik::ReportDestination where, const std::string& text) {
        std::lock_guard<std::mutex> hold(guard);
        reports.push_back({where, text});
      })) {}

CapturedReports::~CapturedReports() { Zendrik::setReportSink(std::move(replaced)); }

std::string CapturedReports::text(std::optional<Zendrik::ReportDestination> where) const {
  std::lock_guard<std::mutex> hold(guard);
  std::string shown;
  for (const Report& r : reports)
    if (!where || r.where == *where) shown += r.where == Zendrik::OutputWithoutLineEnd ? r.text : r.text + "\n";
  return shown;
}

std::string makeTemporaryFolder() {
  // mkdtemp writes the unique name over the X characters in place, so the returned string is the
  // real path; removing the folder is left to the caller.
  std::string pattern = (fs::temp_directory_path() / "zendrik-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

ScopedContentDir::ScopedContentDir(Contents contents)
    : dir(makeTemporaryFolder()), previous(fs::current_path().string()) {
  if (contents == DemoContent) copyDemoContent(dir);
  fs::current_path(dir);
}

ScopedContentDir::~ScopedContentDir() {
  // Taking an error code keeps a failed clean-up from throwing out of the destructor.
  std::error_code ignored;
  fs::current_path(previous, ignored);
  fs::remove_all(dir, ignored);
}

void writeTextFile(const std::string& path, const std::string& text) {
  fs::path file(path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void copyDemoContent(const std::string& target) {
  fs::copy(ZENDRIK_DEMO_CONTENT, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

Rgb pixelAt(BITMAP* bitmap, int x, int y) {
  int colour = getpixel(bitmap, x, y);
  int depth = bitmap_color_depth(bitmap);
  return {getr_depth(depth, colour), getg_depth(depth, colour), getb_depth(depth, colour)};
}

std::string differenceFromLibrary(const std::string& file) {
  BITMAP* ours = Zendrik::loadPicture(file);
  const std::string difference = differenceFromLibrary(file, ours);
  if (ours != nullptr) destroy_bitmap(ours);
  return difference;
}

std::string differenceFromLibrary(const std::string& file, BITMAP* ours) {
  BITMAP* theirs = load_bitmap(file.c_str(), nullptr);
  std::string difference;
  // Two failed loads count as agreement. The caller keeps ours; only the library's bitmap is
  // destroyed here.
  if (ours == nullptr || theirs == nullptr) {
    if (ours != theirs) difference = ours == nullptr ? "only the library loads it" : "only the game loads it";
  } else if (ours->w != theirs->w || ours->h != theirs->h ||
             bitmap_color_depth(ours) != bitmap_color_depth(theirs)) {
    difference = "another size or depth";
  } else {
    for (int y = 0; y < ours->h && difference.empty(); ++y)
      for (int x = 0; x < ours->w && difference.empty(); ++x)
        if (getpixel(ours, x, y) != getpixel(theirs, x, y))
          difference = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }
  if (theirs != nullptr) destroy_bitmap(theirs);
  return difference;
}

std::vector<std::string> demoPictures() {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(ZENDRIK_DEMO_CONTENT))
    if (entry.path().extension() == ".bmp") found.push_back(entry.path().string());
  return found;
}

bool printedInOrder(const std::string& output, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    // Each search starts behind the previous match, so parts cannot share characters: "ab" then
    // "ba" is not found in "aba".
    at = output.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace ZendrikTest
