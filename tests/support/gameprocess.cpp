#include "gameprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "testsupport.h"

namespace ZendrikTest {

namespace {
constexpr milliseconds pollInterval{50};
constexpr milliseconds keyHoldTime{150};
const char* windowTitle = "Collision Test";

template <typename Condition>
bool waitUntil(Condition condition, milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(pollInterval);
  }
  return true;
}

void redirect(int stream, const std::string& file) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, stream);
    close(fd);
  }
}
}  // namespace

std::string runCommand(const std::string& command) {
  std::string result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[256];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.append(chunk, n);
  pclose(pipe);
  return result;
}

GameProcess::GameProcess(const std::string& workingDir) : GameProcess(workingDir, Options{}) {}

GameProcess::GameProcess(const std::string& workingDir, const Options& options)
    : folder(makeTemporaryFolder()), outputFile(folder + "/stdout.txt"), errorFile(folder + "/stderr.txt") {
  pid = fork();
  if (pid == 0) {
    if (chdir(workingDir.c_str()) != 0) _exit(127);
    redirect(STDOUT_FILENO, outputFile);
    redirect(STDERR_FILENO, errorFile);
    if (!options.withDisplay) unsetenv("DISPLAY");
    // Whatever launched the test, no message box may wait for a click.
    const char* path = getenv("PATH");
    setenv("PATH", (std::string(ZENDRIK_TEST_BIN_DIR) + ":" + (path ? path : "")).c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
    for (const std::string& argument : options.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(options.program.c_str(), argv.data());
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  if (pid > 0 && !waitForExit(milliseconds(0))) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  runCommand("rm -rf '" + folder + "'");
}

std::string GameProcess::output() const { return readTextFile(outputFile); }
std::string GameProcess::levelOutput() const {
  const std::string first = "Starting Zendrik ...\n";
  const std::string all = output();
  return all.compare(0, first.size(), first) == 0 ? all.substr(first.size()) : all;
}

std::string GameProcess::errors() const { return readTextFile(errorFile); }

bool GameProcess::waitForOutput(const std::string& text, milliseconds timeout) const {
  return waitUntil([&] { return output().find(text) != std::string::npos; }, timeout);
}

bool GameProcess::waitForWindow(milliseconds timeout) {
  // The library's start-up fails now and then (about once in a hundred starts,
  // seen under load) while another client walks the window tree, as a search
  // does; so the search waits for the program's first line of output, which
  // every game program prints once the library is up.
  if (!waitUntil([&] { return !output().empty(); }, timeout)) return false;
  std::string search = std::string("xdotool search --name '") + windowTitle + "' 2>/dev/null | head -n 1";
  bool found = waitUntil(
      [&] {
        std::istringstream(runCommand(search)) >> window;
        return !window.empty();
      },
      timeout);
  if (found) xdotool("windowfocus --sync " + window);
  return found;
}

std::pair<int, int> GameProcess::windowSize() const {
  std::string geometry = runCommand("xdotool getwindowgeometry " + window + " 2>/dev/null");
  size_t at = geometry.find("Geometry: ");
  int w = 0, h = 0;
  if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &w, &h);
  return {w, h};
}

void GameProcess::xdotool(const std::string& arguments) const {
  runCommand("xdotool " + arguments + " >/dev/null 2>&1");
}

void GameProcess::keyDown(const std::string& key) const { xdotool("keydown " + key); }
void GameProcess::keyUp(const std::string& key) const { xdotool("keyup " + key); }
void GameProcess::tapKey(const std::string& key) const {
  // The game looks at the keyboard once a frame: a press must outlast a frame.
  keyDown(key);
  std::this_thread::sleep_for(keyHoldTime);
  keyUp(key);
}

void GameProcess::flickKey(const std::string& key) const { xdotool("key " + key); }

void GameProcess::moveMouse(int x, int y) const {
  xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void GameProcess::click(int button) const {
  // Held like a key, for the same reason: the buttons are read once a frame.
  mouseDown(button);
  std::this_thread::sleep_for(keyHoldTime);
  mouseUp(button);
}

void GameProcess::mouseDown(int button) const { xdotool("mousedown " + std::to_string(button)); }
void GameProcess::mouseUp(int button) const { xdotool("mouseup " + std::to_string(button)); }

void GameProcess::pressCloseButton() const {
  runCommand(std::string(ZENDRIK_CLOSEWINDOW_BINARY) + " '" + windowTitle + "' >/dev/null 2>&1");
}

BITMAP* GameProcess::screenshot() const {
  std::string file = folder + "/screenshot.bmp";
  runCommand("import -window root BMP3:'" + file + "' 2>/dev/null");
  return load_bitmap(file.c_str(), nullptr);
}

// Once reaped, the process is never waited for again: waitpid(-1) would take
// any child of the test.
std::optional<int> GameProcess::waitForExit(milliseconds timeout) {
  if (pid <= 0) return exitStatus;
  int status = 0;
  bool ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout);
  if (!ended) return std::nullopt;
  pid = -1;
  exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exitStatus;
}

}  // namespace ZendrikTest
