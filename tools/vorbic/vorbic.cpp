// vorbic: checks and runs level scripts outside the game.
//
//   vorbic check FILE             parses FILE with its imports
//   vorbic run FILE [FUNCTION]    parses FILE and runs FUNCTION (default Main)
//
// Every built-in name of the game is registered, so that a script checks
// exactly as the game parses it. In `run`, the built-ins that need no game
// work (message writes to the standard output); the others do nothing.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "scriptbuiltins.h"
#include "vorbicscript.h"

namespace {

using Stack = std::vector<VorbicVariable>;

// The arguments of a call are the top `count` entries, the first deepest.
VorbicVariable* firstArgument(Stack& stack, int count) { return stack.data() + stack.size() - count; }

void writeText(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void print(Stack& stack, VorbicVariable&, int count) {
  VorbicVariable* argument = firstArgument(stack, count);
  for (int i = 0; i < count; ++i) writeText(argument[i].getString());
}

void isNull(Stack& stack, VorbicVariable& result, int count) {
  VorbicVariable* argument = firstArgument(stack, count);
  int allNone = 1;
  for (int i = 0; i < count && allNone; ++i) allNone = argument[i].type == TypeNone;
  result.setInteger(allNone);
}

void message(Stack& stack, VorbicVariable& result, int count) {
  print(stack, result, count);
  writeText("\n");
}

void command(Stack& stack, VorbicVariable&, int count) {
  if (count < 1) return;
  std::fflush(stdout);
  // The exit status is not used, as in the game.
  static_cast<void>(std::system(stack.back().getString().c_str()));
}

void delay(Stack& stack, VorbicVariable&, int count) {
  if (count < 1) return;
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, stack.back().getInteger())));
}

void needsTheGame(Stack&, VorbicVariable&, int) {}

VorbicHostFunction hostFunction(int builtin) {
  switch (builtin) {
    case Zendrik::BuiltinPrint:
      return print;
    case Zendrik::BuiltinIsNull:
      return isNull;
    case Zendrik::BuiltinMessage:
      return message;
    case Zendrik::BuiltinSystem:
      return command;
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
