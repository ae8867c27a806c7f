#include "systemcalls.h"

#include <string>

namespace {

// The built-in's name as the engine keeps it, in upper case.
constexpr char systemName[] = "SYSTEM";

// The command of a call, when parsing fixed it: `system` reads its last argument.
const std::string* fixedCommand(const VorbicSyntaxNode* call) {
  const VorbicSyntaxNode* command = call->parameters.back();
  if (command == nullptr) return nullptr;
  const VorbicVariable* value = command->type == VorbicConst ? command->value
                                : command->type == VorbicVar && command->value != nullptr && command->value->constant
                                    ? command->value
                                    : nullptr;
  return value != nullptr && value->type == TypeString ? &value->stringValue : nullptr;
}

}  // namespace

std::vector<Finding> systemCallWarnings(const VorbicScript& script) {
  std::vector<Finding> warnings;
  for (const VorbicCallSite& site : script.getCallSites()) {
    const VorbicSyntaxNode* function = site.call->expression;
    if (function == nullptr || function->type != VorbicExternal || *function->name != systemName) continue;
    // A call without its argument does nothing; the check reports it as such.
    if (site.call->parameters.size() == 0) continue;
    const std::string* command = fixedCommand(site.call);
    warnings.push_back({false, *site.file, site.call->sourceLine,
                        command != nullptr ? "system runs \"" + *command + "\" as the player, with the player's rights"
                                           : "system runs a command made at run time as the player, with the "
                                             "player's rights"});
  }
  return warnings;
}
