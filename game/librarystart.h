#ifndef ZENDRIK_LIBRARYSTART_H
#define ZENDRIK_LIBRARYSTART_H

#include <string>

namespace Zendrik {

// The game library's start on the player's display.
//
// An X server without a window manager resets whenever its last client
// leaves, and drops a client that connects meanwhile: on a display where
// short-lived programs come and go, a start now and then fails for no lasting
// reason. So a failed start is tried again after a short pause, for a bounded
// time, before the game gives up; the message then names the display and the
// likely cause, found by knocking at the display server's door.

// The sentence every failed start of the library begins with.
extern const char* const libraryFailure;

// Initialises the library with its window system, trying again for up to
// about two seconds while that fails; not at all when no display is named.
bool startLibraryOnDisplay();

// What stands behind a display's name (the value of DISPLAY, null when unset).
enum class DisplayServer { NotNamed, NotRunning, Running, Unknown };
// Only a local display's door can be knocked at; a remote one is Unknown.
DisplayServer findDisplayServer(const char* display);

// `libraryFailure`, then the likely cause and the display's name; the library's
// own error text last, when it has one.
std::string libraryFailureMessage(const char* display, DisplayServer server, const std::string& libraryError);

}  // namespace Zendrik

#endif
