// vorbic: checks and runs level scripts outside the game.
//
//   vorbic check FILE             parses FILE with its imports
//   vorbic run FILE [FUNCTION]    parses FILE and runs FUNCTION (default Main)
//
// Every built-in name of the game is registered, so that a script checks
// exactly as the game parses it. In `run`, the built-ins that need no game
// work (message writes to the standard output); the others do nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "scriptbuiltins.h"
#include "vorbicscript.h"

namespace {

using Zendrik::ScriptStack;

// The message box of the game, as a line on the standard output.
void message(ScriptStack& stack, VorbicVariable&, int count) {
  std::string text = Zendrik::joinedText(stack, count) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void delay(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* milliseconds = Zendrik::lastArguments(stack, count, 1);
  if (milliseconds == nullptr) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, milliseconds->getInteger())));
}

void needsTheGame(ScriptStack&, VorbicVariable&, int) {}

VorbicHostFunction hostFunction(int builtin) {
  switch (builtin) {
    case Zendrik::BuiltinPrint:
      return Zendrik::print;
    case Zendrik::BuiltinIsNull:
      return Zendrik::isNull;
    case Zendrik::BuiltinMessage:
      return message;
    case Zendrik::BuiltinSystem:
      return Zendrik::command;
    case Zendrik::BuiltinDelay:
      return delay;
    default:
      return needsTheGame;
  }
}

int usage() {
  std::fprintf(stderr, "usage: vorbic check FILE\n       vorbic run FILE [FUNCTION]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  const bool running = mode == "run";
  if (!running && (mode != "check" || argc != 3)) return usage();
  if (running && argc > 4) return usage();

  VorbicScript script;
  for (int builtin = 0; builtin < Zendrik::BuiltinCount; ++builtin) {
    script.addFunction(Zendrik::scriptBuiltinNames[builtin], hostFunction(builtin));
  }
  bool sound = script.load(argv[2]);
  if (!sound) std::printf("Script error: %s\n", script.getLastError().c_str());
  if (running && !script.run(argc == 4 ? argv[3] : "Main")) {
    std::printf("Runtime error: %s\n", script.getLastError().c_str());
    sound = false;
  }
  std::fflush(stdout);
  return sound ? 0 : 1;
}
