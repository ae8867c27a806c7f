#include "scriptbuiltins.h"

#include <cstdio>

#include "shellcommand.h"

namespace Zendrik {

std::string joinedText(ScriptStack& stack, int count) {
  std::string text;
  VorbicVariable* argument = lastArguments(stack, count, count);
  for (int i = 0; argument != nullptr && i < count; ++i) text += argument[i].getString();
  return text;
}

// Flushed at once: the output of a script keeps its order with the lines the
// game prints and with what the commands of `system` write.
void print(ScriptStack& stack, VorbicVariable&, int count) {
  std::string text = joinedText(stack, count);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void isNull(ScriptStack& stack, VorbicVariable& result, int count) {
  VorbicVariable* argument = lastArguments(stack, count, count);
  int allNone = 1;
  for (int i = 0; argument != nullptr && i < count && allNone; ++i) allNone = argument[i].type == TypeNone;
  result.setInteger(allNone);
}

bool runCommand(VorbicVariable* line) {
  std::fflush(stdout);
  // Running the command is the point; its exit status is not used.
  return ShellCommand::run(line->getString());
}

}  // namespace Zendrik
