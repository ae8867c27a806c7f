// libFuzzer target: any text goes to the parser, and Main then runs under a
// step budget with every game built-in name registered as a silent stand-in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scriptbuiltins.h"
#include "vorbicscript.h"

namespace {

// Statements one input may run: enough for loops and recursion to matter,
// few enough to keep each input well under a second even when every
// statement copies a text of the longest length.
constexpr unsigned long long stepBudget = 5000;

// Reads every argument the way the built-ins do, so that conversions run too.
void readArguments(std::vector<VorbicVariable>& stack, VorbicVariable& result, int count) {
  for (int i = 1; i <= count; ++i) result.setInteger(static_cast<int>(stack[stack.size() - i].getString().size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VorbicScript script;
  for (const Zendrik::ScriptBuiltin& builtin : Zendrik::scriptBuiltinRows) script.addFunction(builtin.name, readArguments);
  script.setStepLimit(stepBudget);
  // Main also runs after a failed parse, as in the game: what was declared stays callable.
  script.parse(std::string(reinterpret_cast<const char*>(data), size));
  script.run("Main");
  return 0;
}
