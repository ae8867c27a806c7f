/*
 * Checks how a display name is sorted into a server state, and how that state, the name and the
 * library's own error become the message shown when the start fails.
 */
#include "librarystart.h"

#include <gtest/gtest.h>

#include <string>

using Zendrik::DisplayServer;

namespace {
// Far above the numbers that test displays and desktops take.
const char* const unusedDisplay = ":4093";
}  // namespace

TEST(LibraryStart, KnocksOnlyAtTheDoorsOfLocalDisplays) {
  struct Case {
    const char* display;
    DisplayServer found;
  };
  // Unset and empty names count alike, and both ":4093" and "unix:4093.0" are local. A host name,
  // even localhost, gives Unknown, as does ":x", which has no display number.
  const Case cases[] = {
      {nullptr, DisplayServer::NotNamed},      {"", DisplayServer::NotNamed},
      {unusedDisplay, DisplayServer::NotRunning}, {"unix:4093.0", DisplayServer::NotRunning},
      {"otherhost:0", DisplayServer::Unknown}, {"localhost:10.0", DisplayServer::Unknown},
      {":x", DisplayServer::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Zendrik::findDisplayServer(c.display), c.found) << (c.display ? c.display : "(unset)");
}

TEST(LibraryStart, TheMessageGivesTheLikelyCauseAndTheDisplay) {
  struct Case {
    const char* display;
    DisplayServer server;
    const char* libraryError;
    const char* cause;
  };
  const Case cases[] = {
      {nullptr, DisplayServer::NotNamed, "", " No display is named: DISPLAY is not set."},
      {":7", DisplayServer::NotRunning, "", " No X server runs on display \":7\" (DISPLAY)."},
      {":0.0", DisplayServer::Running, "", " The X server of display \":0.0\" (DISPLAY) refused the connection."},
      {"far:0", DisplayServer::Unknown, "",
       " The X server of display \"far:0\" (DISPLAY) could not be reached or refused the connection."},
      {":0", DisplayServer::Running, "No mouse",
       " The X server of display \":0\" (DISPLAY) refused the connection. The library reports: No mouse."},
  };
  // Each cause begins with a space because it follows the common first sentence directly. An empty
  // library error adds nothing; "No mouse" adds a closing sentence with its own full stop.
  for (const Case& c : cases)
    EXPECT_EQ(Zendrik::libraryFailureMessage(c.display, c.server, c.libraryError),
              std::string("Zendrik cannot start: the game library could not be initialised.") + c.cause);
}
