#ifndef ZENDRIK_CONTENTFOLDER_H
#define ZENDRIK_CONTENTFOLDER_H

#include <string>

namespace Zendrik {

// The content folder is the working folder: a level names its maps, roles and
// pictures relative to it, each kind in a folder of its own. A level may come
// from anyone, so what it names must lie inside that folder.

// Whether `path`, read relative to some folder, names something inside it: it
// is not absolute, and no ".." climbs above where it starts. Judged on the
// text alone; links inside the content are the content's own business.
bool staysInside(const std::string& path);

// For a built-in that reads `path` from `folder` (empty for the content folder
// itself): true when it stays inside; otherwise prints that it was refused.
bool acceptContentPath(const char* builtin, const std::string& path, const std::string& folder);

// Started where there is no content at all, the game would only show a box
// for every file it misses, none naming where it looked: before them, one
// line names the working folder and how the game is meant to be started.
void reportMissingContent();

}  // namespace Zendrik

#endif
