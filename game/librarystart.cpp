#include "librarystart.h"

#include <allegro.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <thread>

namespace Zendrik {

const char* const libraryFailure = "Zendrik cannot start: the game library could not be initialised.";

namespace {
// A reset takes about 30 ms under Xvfb, longer on a loaded machine. The pause
// before a try doubles from the first to the longest, so that a server that
// refuses for good (Xlib writes why, each time) is asked a dozen times, not forty.
constexpr std::chrono::milliseconds firstPause{25};
constexpr std::chrono::milliseconds longestPause{200};
// The most a start that keeps failing waits before the game gives up.
constexpr std::chrono::milliseconds patience{2000};

bool isNamed(const char* display) { return display != nullptr && *display != '\0'; }

// Whether a stream socket at `path` takes connections; a leading '\0' names
// one of the abstract namespace, where the X server listens first.
bool acceptsConnections(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  int door = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (door < 0) return false;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  bool open = connect(door, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(door);
  return open;
}
}  // namespace

bool startLibraryOnDisplay() {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (auto pause = firstPause; allegro_init() != 0; pause = std::min(2 * pause, longestPause)) {
    if (!isNamed(std::getenv("DISPLAY")) || std::chrono::steady_clock::now() + pause > deadline) return false;
    std::this_thread::sleep_for(pause);
  }
  return true;
}

// Local displays are ":N", ":N.S" and "unix:N"; their server listens at
// /tmp/.X11-unix/XN, in the abstract namespace and in the file system.
DisplayServer findDisplayServer(const char* display) {
  if (!isNamed(display)) return DisplayServer::NotNamed;
  static const std::regex local("(unix)?:([0-9]+)(\\.[0-9]+)?");
  std::cmatch parts;
  if (!std::regex_match(display, parts, local)) return DisplayServer::Unknown;
  const std::string socketPath = "/tmp/.X11-unix/X" + parts[2].str();
  if (acceptsConnections(std::string(1, '\0') + socketPath) || acceptsConnections(socketPath))
    return DisplayServer::Running;
  return DisplayServer::NotRunning;
}

std::string libraryFailureMessage(const char* display, DisplayServer server, const std::string& libraryError) {
  const std::string named = isNamed(display) ? std::string("display \"") + display + "\" (DISPLAY)" : "";
  std::string message = libraryFailure;
  switch (server) {
    case DisplayServer::NotNamed:
      message += " No display is named: DISPLAY is not set.";
      break;
    case DisplayServer::NotRunning:
      message += " No X server runs on " + named + ".";
      break;
    case DisplayServer::Running:
      message += " The X server of " + named + " refused the connection.";
      break;
    case DisplayServer::Unknown:
      message += " The X server of " + named + " could not be reached or refused the connection.";
      break;
  }
  if (!libraryError.empty()) message += " The library reports: " + libraryError + ".";
  return message;
}

}  // namespace Zendrik
