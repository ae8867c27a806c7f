#include "contentfolder.h"

#include <cstdio>
#include <sstream>

#include "librarytext.h"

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
    if (depth < 0) return false;
  }
  return true;
}

bool acceptContentPath(const char* builtin, const std::string& path, const std::string& folder) {
  if (staysInside(path)) return true;
  std::printf("%s: %s lies outside %s; it is not read\n", builtin, printable(path).c_str(),
              folder.empty() ? "the content folder" : folder.c_str());
  return false;
}

}  // namespace Zendrik
