#ifndef ZENDRIK_SCRIPTBUILTINS_H
#define ZENDRIK_SCRIPTBUILTINS_H

// The game's built-in script functions by script name, in the order the game
// registers them. The game's script system registers its host functions from
// this table, and the script authors' tool registers the same names, so that a
// level script parses alike in both. `ScriptBuiltin` indexes the table: keep
// the two in step.
//
// Also here: how a built-in reads its arguments, and the built-ins that need no
// game, which the game and the tool share.

#include <string>
#include <vector>

#include "vorbicscript.h"

namespace Zendrik {

enum ScriptBuiltin {
  BuiltinPrint,
  BuiltinIsNull,
  BuiltinMessage,
  BuiltinSystem,
  BuiltinLoadMap,
  BuiltinAddPlayer,
  BuiltinShowObject,
  BuiltinSetPlayerHealth,
  BuiltinFadeIn,
  BuiltinFadeOut,
  BuiltinDelay,
  BuiltinEndGame,
  BuiltinAddPlayerWeapon,
  BuiltinSwitchWeapon,
  BuiltinPlayerDoAim,
  BuiltinPlayerDoFire,
  BuiltinPlayerDoMove,
  BuiltinPlayerDoStop,
  BuiltinSay,
  BuiltinRobotSay,
  BuiltinWaitForPlayerAction,
  BuiltinShowRobot,
  BuiltinLockControl,
  BuiltinAddPresent,
  BuiltinAddHiddenPresent,
  BuiltinSetPlayerAIMode,
  BuiltinDie,
  BuiltinPlayerX,
  BuiltinPlayerY,
  BuiltinGameTime,
  BuiltinKillCount,
  BuiltinHeadshotCount,
  BuiltinCount
};

constexpr const char* scriptBuiltinNames[BuiltinCount] = {
    "print",        "isNull",          "message",      "system",      "loadMap",
    "addPlayer",    "showObject",      "setPlayerHealth", "fadeIn",   "fadeOut",
    "delay",        "endgame",         "addPlayerWeapon", "switchWeapon", "playerDoAim",
    "playerDoFire", "playerDoMove",    "playerDoStop", "say",         "robotSay",
    "waitForPlayerAction", "showRobot", "lockControl", "addPresent",  "addHiddenPresent",
    "setPlayerAIMode", "die",          "playerX",      "playerY",     "gameTime",
    "killCount",    "headshotCount",
};

// How many arguments each built-in reads, in the order of the name table: the
// game's built-ins read them by it, and the authors' check judges calls by it.
// A call with fewer does nothing. 0 for those that take any number, or none.
constexpr int scriptBuiltinParameters[BuiltinCount] = {
    0, 0, 0, 1, 1,  // print isNull message system loadMap
    6, 1, 2, 0, 0,  // addPlayer showObject setPlayerHealth fadeIn fadeOut
    1, 0, 3, 2, 3,  // delay endgame addPlayerWeapon switchWeapon playerDoAim
    3, 3, 1, 2, 1,  // playerDoFire playerDoMove playerDoStop say robotSay
    1, 1, 1, 3, 4,  // waitForPlayerAction showRobot lockControl addPresent addHiddenPresent
    2, 1, 1, 1, 0,  // setPlayerAIMode die playerX playerY gameTime
    0, 0,           // killCount headshotCount
};

constexpr int parametersOf(ScriptBuiltin builtin) { return scriptBuiltinParameters[builtin]; }

using ScriptStack = std::vector<VorbicVariable>;

// A built-in with `wanted` parameters reads them from the top `wanted` entries
// of the stack, the last on top; arguments in front of them are ignored. With
// fewer than `wanted` arguments there is nothing to read (null): the entries
// below belong to the caller's frame.
VorbicVariable* lastArguments(ScriptStack& stack, int count, int wanted);
// The text forms of all `count` arguments, first to last, without separator.
std::string joinedText(ScriptStack& stack, int count);

// print: writes the text of every argument, no separator, no line end.
void print(ScriptStack& stack, VorbicVariable& result, int count);
// isNull: 1 when every argument is TypeNone (also when there is none), else 0.
void isNull(ScriptStack& stack, VorbicVariable& result, int count);
// system: runs its text with the command interpreter and waits for it.
void command(ScriptStack& stack, VorbicVariable& result, int count);

}  // namespace Zendrik

#endif
