#ifndef ZENDRIK_SCRIPTBUILTINS_H
#define ZENDRIK_SCRIPTBUILTINS_H

// The game's built-in script functions, one row each: the script name, the
// parameters it reads and its host function, in the order the game registers
// them. Every program that knows the built-ins registers these rows: the game
// with its own hosts, the script authors' tool and the tests without the game
// with stand-ins, so that a level script parses alike in all of them.
//
// A program picks its hosts with `Hosts`, a struct with one static member per
// built-in, named as the row names it: each row pairs its script name with
// its host by name, never by its place in a list, and binds the number of
// arguments it reads to the host that reads them. A new built-in is a row
// here, a host in the game's `Hosts` and a stand-in in `SilentBuiltins`; the
// compiler asks for each one missing.
//
// Also here: how a built-in reads its arguments, and the built-ins that need no
// game, which the game and the tool share.

#include <string>
#include <vector>

#include "vorbicscript.h"

namespace Zendrik {

struct ScriptBuiltin {
  const char* name;
  // The arguments it reads; 0 for those that take any number, or none. A
  // call with fewer does nothing, and the authors' check says so.
  int parameters;
  VorbicHostFunction host;
};

using ScriptStack = std::vector<VorbicVariable>;
// A built-in of fixed parameters, given its arguments first to last.
using BuiltinAct = void (*)(VorbicVariable* arguments, VorbicVariable& result);

// A built-in with `wanted` parameters reads them from the top `wanted` entries
// of the stack, the last on top; arguments in front of them are ignored. With
// fewer than `wanted` arguments there is nothing to read (null): the entries
// below belong to the caller's frame.
inline VorbicVariable* lastArguments(ScriptStack& stack, int count, int wanted) {
  if (count < wanted || static_cast<size_t>(wanted) > stack.size()) return nullptr;
  return stack.data() + stack.size() - wanted;
}
// The text forms of all `count` arguments, first to last, without separator.
std::string joinedText(ScriptStack& stack, int count);

template <int parameters, BuiltinAct act>
void readArguments(ScriptStack& stack, VorbicVariable& result, int count) {
  if (VorbicVariable* arguments = lastArguments(stack, count, parameters)) act(arguments, result);
}

template <int parameters, BuiltinAct act>
constexpr ScriptBuiltin reading(const char* name) {
  static_assert(parameters > 0, "a built-in without parameters reads the whole call");
  return {name, parameters, readArguments<parameters, act>};
}

// A built-in that takes any number of arguments, or none.
constexpr ScriptBuiltin readingAll(const char* name, VorbicHostFunction host) { return {name, 0, host}; }

template <class Hosts>
inline constexpr ScriptBuiltin scriptBuiltins[] = {
    readingAll("print", Hosts::print),
    readingAll("isNull", Hosts::isNull),
    readingAll("message", Hosts::message),
    reading<1, Hosts::system>("system"),
    reading<1, Hosts::loadMap>("loadMap"),
    reading<6, Hosts::addPlayer>("addPlayer"),  // type, team, role, name, x, y
    reading<1, Hosts::showObject>("showObject"),
    reading<2, Hosts::setPlayerHealth>("setPlayerHealth"),
    readingAll("fadeIn", Hosts::fadeIn),
    readingAll("fadeOut", Hosts::fadeOut),
    reading<1, Hosts::delay>("delay"),
    readingAll("endgame", Hosts::endgame),
    reading<3, Hosts::addPlayerWeapon>("addPlayerWeapon"),  // id, weapon code, bullets
    reading<2, Hosts::switchWeapon>("switchWeapon"),
    reading<3, Hosts::playerDoAim>("playerDoAim"),  // id, y, x
    reading<3, Hosts::playerDoFire>("playerDoFire"),
    reading<3, Hosts::playerDoMove>("playerDoMove"),
    reading<1, Hosts::playerDoStop>("playerDoStop"),
    reading<2, Hosts::say>("say"),
    reading<1, Hosts::robotSay>("robotSay"),
    reading<1, Hosts::waitForPlayerAction>("waitForPlayerAction"),
    reading<1, Hosts::showRobot>("showRobot"),
    reading<1, Hosts::lockControl>("lockControl"),
    reading<3, Hosts::addPresent>("addPresent"),  // picture, x, y
    reading<4, Hosts::addHiddenPresent>("addHiddenPresent"),  // x, y, width, height
    reading<2, Hosts::setPlayerAIMode>("setPlayerAIMode"),
    reading<1, Hosts::die>("die"),
    reading<1, Hosts::playerX>("playerX"),
    reading<1, Hosts::playerY>("playerY"),
    readingAll("gameTime", Hosts::gameTime),
    readingAll("killCount", Hosts::killCount),
    readingAll("headshotCount", Hosts::headshotCount),
};

template <class Hosts>
void registerScriptBuiltins(VorbicScript& script) {
  for (const ScriptBuiltin& builtin : scriptBuiltins<Hosts>) script.addFunction(builtin.name, builtin.host);
}

// print: writes the text of every argument, no separator, no line end.
void print(ScriptStack& stack, VorbicVariable& result, int count);
// isNull: 1 when every argument is TypeNone (also when there is none), else 0.
void isNull(ScriptStack& stack, VorbicVariable& result, int count);
// system: runs its text with the command interpreter and waits for it; false
// when no shell could be started.
bool runCommand(VorbicVariable* line);
// What `system` says then, as a line of the program's output, which each
// program writes its own way: through the game's reporting, or straight out
// in a tool that must not load the game library for it.
inline constexpr char noShellLine[] = "system: no shell could be started";
template <void (*writeLine)(const char* line)>
void command(VorbicVariable* line, VorbicVariable&) {
  if (!runCommand(line)) writeLine(noShellLine);
}

// Every built-in doing nothing: the base of the stand-ins of a program
// without the game, which replaces what it can do itself.
struct SilentBuiltins {
  static void none(ScriptStack&, VorbicVariable&, int) {}
  static void ignore(VorbicVariable*, VorbicVariable&) {}

  static constexpr VorbicHostFunction print = none, isNull = none, message = none, fadeIn = none, fadeOut = none,
                                      endgame = none, gameTime = none, killCount = none, headshotCount = none;
  static constexpr BuiltinAct system = ignore, loadMap = ignore, addPlayer = ignore, showObject = ignore,
                              setPlayerHealth = ignore, delay = ignore, addPlayerWeapon = ignore,
                              switchWeapon = ignore, playerDoAim = ignore, playerDoFire = ignore,
                              playerDoMove = ignore, playerDoStop = ignore, say = ignore, robotSay = ignore,
                              waitForPlayerAction = ignore, showRobot = ignore, lockControl = ignore,
                              addPresent = ignore, addHiddenPresent = ignore, setPlayerAIMode = ignore, die = ignore,
                              playerX = ignore, playerY = ignore;
};

// The rows for their names and parameters, which are the same whatever the hosts.
inline constexpr const auto& scriptBuiltinRows = scriptBuiltins<SilentBuiltins>;

}  // namespace Zendrik

#endif
