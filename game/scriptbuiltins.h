#ifndef ZENDRIK_SCRIPTBUILTINS_H
#define ZENDRIK_SCRIPTBUILTINS_H

// The game's built-in script functions by script name, in the order the game
// registers them. The game's script system registers its host functions from
// this table, and the script authors' tool registers the same names, so that a
// level script parses alike in both. `ScriptBuiltin` indexes the table: keep
// the two in step.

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
  BuiltinCount
};

constexpr const char* scriptBuiltinNames[BuiltinCount] = {
    "print",        "isNull",          "message",      "system",      "loadMap",
    "addPlayer",    "showObject",      "setPlayerHealth", "fadeIn",   "fadeOut",
    "delay",        "endgame",         "addPlayerWeapon", "switchWeapon", "playerDoAim",
    "playerDoFire", "playerDoMove",    "playerDoStop", "say",         "robotSay",
    "waitForPlayerAction", "showRobot", "lockControl", "addPresent",  "addHiddenPresent",
    "setPlayerAIMode", "die",          "playerX",      "playerY",
};

}  // namespace Zendrik

#endif
