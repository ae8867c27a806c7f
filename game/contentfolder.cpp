/*
 * Decides from a path's text whether it may be read, reports the ones refused, and tells a player
 * who started the game where no content is. Refusals are counted as problems before they are
 * printed.
 */
#include "contentfolder.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "librarytext.h"
#include "lock.h"
#include "reporter.h"

namespace Zendrik {

bool staysInside(const std::string& path) {
  if (!path.empty() && path.front() == '/') return false;
  std::istringstream parts(path);
  std::string part;
  int depth = 0;
  while (std::getline(parts, part, '/')) {
    if (part == "..")
      --depth;
    else if (!part.empty() && part != ".")
      ++depth;
    // Tested after every part, not once at the end: ../a goes to -1 and back to 0, yet has already
    // left the folder.
    if (depth < 0) return false;
  }
  return true;
}

bool acceptContentPath(const char* builtin, const std::string& path, const std::string& folder) {
  if (staysInside(path)) return true;
  countProblem();
  report(OutputLine, "%s: %s lies outside %s; it is not read", builtin, printable(path).c_str(),
         folder.empty() ? "the content folder" : folder.c_str());
  return false;
}

void reportMissingContent() {
  std::error_code error;
  // One of the three is enough to stay silent.
  for (const char* folder : {"script", "image", "sound"})
    if (std::filesystem::exists(folder, error)) return;
  const std::filesystem::path here = std::filesystem::current_path(error);
  report(OutputLine,
         "No game content in %s (no script, image or sound folder): the game reads its content from the "
         "folder it is started in; tools/play.sh plays the demo from its content folder",
         error ? "the working folder" : printable(here.string()).c_str());
}

}  // namespace Zendrik
