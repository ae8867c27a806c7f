// vorbic: checks and runs level scripts outside the game.
//
//   vorbic check [--content DIR] FILE   parses FILE with its imports and checks
//                                       it against the content in DIR (default:
//                                       the working folder)
//   vorbic run FILE [FUNCTION]          parses FILE and runs FUNCTION (default Main),
//                                       unless the parse fails
//
// Every built-in name of the game is registered, so that a script checks
// exactly as the game parses it. In `run`, the built-ins that need no game
// work (message writes to the standard output); the others do nothing.
//
// `run` needs nothing of the game library, and loading the library with the
// X11 libraries it pulls in took most of the time of a short run: this
// program links only the engine and the built-ins that need no game.
// `check` judges content with the game's own readers, so it is a program of
// its own beside this one, `vorbic-check` (vorbiccheck.cpp), which this one
// becomes with the same arguments.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "checkcommand.h"
#include "scriptbuiltins.h"
#include "vorbicscript.h"

namespace {

using Zendrik::ScriptStack;

// The built-ins that need no game work as in the game, the message box is a
// line on the standard output, and the rest do nothing.
struct ToolBuiltins : Zendrik::SilentBuiltins {
  static void showMessage(ScriptStack& stack, VorbicVariable&, int count) {
    std::string text = Zendrik::joinedText(stack, count) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  static void sleep(VorbicVariable* milliseconds, VorbicVariable&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, milliseconds->getInteger())));
  }
  // As the game reports a line of its output.
  static void writeLine(const char* line) {
    std::puts(line);
    std::fflush(stdout);
  }

  static constexpr VorbicHostFunction print = Zendrik::print;
  static constexpr VorbicHostFunction isNull = Zendrik::isNull;
  static constexpr VorbicHostFunction message = showMessage;
  static constexpr Zendrik::BuiltinAct system = Zendrik::command<writeLine>;
  static constexpr Zendrik::BuiltinAct delay = sleep;
};

int usage() {
  std::fprintf(stderr, "usage: vorbic check [--content DIR] FILE\n       vorbic run FILE [FUNCTION]\n");
  return 2;
}

// A script that fails to parse runs not at all.
int run(const std::string& file, const std::string& function) {
  VorbicScript script;
  Zendrik::registerScriptBuiltins<ToolBuiltins>(script);
  bool sound = script.load(file);
  if (!sound) {
    std::printf("Script error: %s\n", script.getLastError().c_str());
  } else if (!script.run(function)) {
    std::printf("Runtime error: %s\n", script.getLastError().c_str());
    sound = false;
  }
  std::fflush(stdout);
  return sound ? 0 : 1;
}

// Becomes the checker that lies beside this program, with the same arguments.
int check(char** argv) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = argv[0];
  const std::string checker = self.replace_filename("vorbic-check");
  argv[0] = const_cast<char*>(checker.c_str());
  execv(checker.c_str(), argv);
  std::fprintf(stderr, "vorbic: cannot start %s: %s\n", checker.c_str(), std::strerror(errno));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 2 && arguments[0] == "run" && arguments.size() <= 3)
    return run(arguments[1], arguments.size() == 3 ? arguments[2] : "Main");
  if (checkCommand(arguments)) return check(argv);
  return usage();
}
