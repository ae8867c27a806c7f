/*
 * Runs staysInside over a table of paths, where ".." may undo a folder already entered but not
 * climb above the start: "map/../map/range.map" goes 1, 0, 1 deep, while "map/../../range.map"
 * ends at -1.
 */
#include <gtest/gtest.h>

#include "contentfolder.h"

namespace {

TEST(ContentPath, OnlyPathsThatStayInsideTheirFolderAreRead) {
  struct Case {
    const char* path;
    bool inside;
  };
  const Case cases[] = {
      {"map/range.map", true},
      {"soldier", true},
      {"", true},
      {"map/./range.map", true},
      {"map/../map/range.map", true},
      {"map//range.map", true},
      {"..hidden/x", true},
      {"../content/map/range.map", false},
      {"../gui/back", false},
      {"map/../../range.map", false},
      {"..", false},
      {"./..", false},
      {"/etc/passwd", false},
      {"/proc/self/maps", false},
      {"/dev/zero", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Zendrik::staysInside(c.path), c.inside) << c.path;
}

}  // namespace
