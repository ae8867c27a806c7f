#ifndef ZENDRIK_GAMEPROCESS_H
#define ZENDRIK_GAMEPROCESS_H

#include <allegro.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ZendrikTest {

using std::chrono::milliseconds;

// The real game program running in a content folder on the test's display,
// driven the way a player drives it: keys, pointer and clicks through xdotool,
// screenshots of the screen, its standard output read as it is written.
class GameProcess {
 public:
  struct Options {
    std::string program = ZENDRIK_BINARY;
    std::vector<std::string> arguments;
    bool withDisplay = true;  // false: the process gets no DISPLAY at all
  };

  // Generous bounds: sanitizer builds start and run several times slower.
  static constexpr milliseconds startTimeout{20000};
  static constexpr milliseconds exitTimeout{20000};

  explicit GameProcess(const std::string& workingDir);
  GameProcess(const std::string& workingDir, const Options& options);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  std::string output() const;
  // What the level printed: the output without the program's own first line.
  std::string levelOutput() const;
  std::string errors() const;
  bool waitForOutput(const std::string& text, milliseconds timeout = startTimeout) const;

  // Finds the game's window by its title and gives it the keyboard focus,
  // once the program has printed its first line of output.
  bool waitForWindow(milliseconds timeout = startTimeout);
  const std::string& windowId() const { return window; }
  // Width and height of the window, or (0, 0) when it is not known.
  std::pair<int, int> windowSize() const;

  void keyDown(const std::string& key) const;
  void keyUp(const std::string& key) const;
  void tapKey(const std::string& key) const;
  // Pressed and released within microseconds, between two of the game's polls.
  void flickKey(const std::string& key) const;
  void moveMouse(int x, int y) const;
  void click(int button = 1) const;
  // A button held down until released, as a player holds fire.
  void mouseDown(int button = 1) const;
  void mouseUp(int button = 1) const;
  void pressCloseButton() const;

  // The whole screen; the window sits at its top-left corner. Caller destroys.
  BITMAP* screenshot() const;

  // The exit status once the process has ended, or nothing on time-out; the
  // same status again when asked after the end.
  std::optional<int> waitForExit(milliseconds timeout = exitTimeout);

 private:
  void xdotool(const std::string& arguments) const;

  pid_t pid = -1;
  std::optional<int> exitStatus;
  std::string folder;
  std::string outputFile;
  std::string errorFile;
  std::string window;
};

// Runs a shell command and returns its standard output.
std::string runCommand(const std::string& command);

}  // namespace ZendrikTest

#endif
