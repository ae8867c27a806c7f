#include "gamebuiltins.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "game.h"
#include "gameclock.h"
#include "lock.h"
#include "scriptbuiltins.h"
#include "scriptsystem.h"

namespace Zendrik {

namespace {

ScriptSystem& scripts() { return game->getScriptSystem(); }

void loadMap(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* file = lastArguments(stack, count, 1);
  if (file == nullptr) return;
  GameWork work;
  game->loadMap(file->getString().c_str());
}

// Both fades are moved on by the main loop, one step a frame.
void fadeAndWait(void (Screen::*startFade)(), FadeInOut running) {
  Screen& screen = game->getScreen();
  (screen.*startFade)();
  scripts().waitWhile([&] { return screen.getFadeMode() == running; });
}

void fadeIn(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeIn, FadeIn); }
void fadeOut(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeOut, FadeOut); }

void delay(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* milliseconds = lastArguments(stack, count, 1);
  if (milliseconds == nullptr) return;
  const long long end = GameClock::milliseconds() + milliseconds->getInteger();
  for (long long left = end - GameClock::milliseconds(); left > 0 && scripts().mayWait();
       left = end - GameClock::milliseconds())
    scripts().sleepSlice(std::chrono::milliseconds(left));
}

void endgame(ScriptStack&, VorbicVariable&, int) { game->endGame(); }

}  // namespace

void registerBuiltins(VorbicScript& script) {
  game = &Game::getInstance();
  const std::pair<ScriptBuiltin, VorbicHostFunction> builtins[] = {
      {BuiltinPrint, print},   {BuiltinIsNull, isNull}, {BuiltinSystem, command},  {BuiltinLoadMap, loadMap},
      {BuiltinFadeIn, fadeIn}, {BuiltinFadeOut, fadeOut}, {BuiltinDelay, delay}, {BuiltinEndGame, endgame},
  };
  for (const auto& [builtin, host] : builtins) script.addFunction(scriptBuiltinNames[builtin], host);
}

}  // namespace Zendrik
