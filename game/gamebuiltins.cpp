#include "gamebuiltins.h"

#include <allegro.h>

#include <algorithm>
#include <climits>

#include "aiplayer.h"
#include "contentfolder.h"
#include "game.h"
#include "gameclock.h"
#include "grenade.h"
#include "gun.h"
#include "infobar.h"
#include "librarytext.h"
#include "lock.h"
#include "mapsystem.h"
#include "pistol.h"
#include "player.h"
#include "presentbox.h"
#include "reporter.h"
#include "robot.h"
#include "scriptbuiltins.h"
#include "scriptsystem.h"

namespace Zendrik {

namespace {

// The game as the built-ins see it; set when they are registered, before any
// script code runs, and never changed.
Game* game = nullptr;

ScriptSystem& scripts() { return game->getScriptSystem(); }

// Script values are bounded as the map loader bounds pieces, so that no value
// overflows a float-to-int conversion or a box edge.
int position(const VorbicVariable& v) { return std::clamp(v.getInteger(), -farthestPiece, farthestPiece); }
int extent(const VorbicVariable& v) { return std::clamp(v.getInteger(), 0, farthestPiece); }
// Codes outside the four weapon slots are refused: the call does nothing.
bool isWeaponCode(int code) { return code >= EquipNone && code <= EquipGrenade; }

// Fighters a map may hold, the fallen included (they stay until the next map).
// Fighters crowded into one place test each other in the collision pass, in
// pairs: put down at one spot, a thousand take at most 8 ms of a frame's 16.7,
// two thousand 27 ms and four thousand 100 ms (the battle bench's crowd).
constexpr size_t mostFighters = 1000;
// The refusal is told once a map, not once a call of a loop.
bool fighterLimitTold = false;

template <typename Kind>
Kind* objectById(const VorbicVariable& id) {
  return kindCast<Kind>(game->getObjectSystem().getObjectById(id.getInteger()));
}

// Runs act(kind, arguments) under the game lock on the object of that kind
// that the first of the last `wanted` arguments names; without enough
// arguments, or without such an object, nothing happens.
template <typename Kind = Player, typename Act>
void withObject(ScriptStack& stack, int count, int wanted, Act act) {
  VorbicVariable* arguments = lastArguments(stack, count, wanted);
  if (arguments == nullptr) return;
  GameWork work;
  if (Kind* object = objectById<Kind>(arguments[0])) act(*object, arguments);
}

// ---------------------------------------------------------------- boxes, commands, maps

void message(ScriptStack& stack, VorbicVariable&, int count) {
  showScriptMessage(printable(joinedText(stack, count)));
}

// The file is read and its pictures decoded without the lock: a file that
// blocks (a pipe, a slow disk) holds up the script only, and the game, its
// Escape and its close button run on.
void loadMap(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* file = lastArguments(stack, count, parametersOf(BuiltinLoadMap));
  if (file == nullptr || !acceptContentPath("loadMap", file->getString(), "")) return;
  const MapFile map = readMapFileAt(file->getString());
  BitmapCache pictures;
  preloadPictures(map, pictures);
  GameWork work;
  if (game->applyMap(map, pictures)) fighterLimitTold = false;
}

// ---------------------------------------------------------------- fighters

// Whether the map holds all the fighters it may, told once a map.
bool isMapFull() {
  GameWork work;
  if (game->getPlayers().size() < mostFighters) return false;
  if (!fighterLimitTold) {
    report(OutputLine,
           "addPlayer: this map holds %zu fighters, the most a map may; no more are made until the next loadMap",
           mostFighters);
    countProblem();
  }
  fighterLimitTold = true;
  return true;
}

// The fighter is made, and its role read, before the lock is taken: the main
// loop goes on meanwhile, and sees the fighter only once it is added. Only the
// script adds fighters, so the map has room for it still.
void addPlayer(ScriptStack& stack, VorbicVariable& result, int count) {
  VorbicVariable* a = lastArguments(stack, count, parametersOf(BuiltinAddPlayer));
  if (a == nullptr) return;
  const bool human = a[0].getInteger() == 0;
  if (!acceptContentPath("addPlayer", a[2].getString(), "image/role/") || isMapFull()) return;
  Player* fighter = human ? new Player(game->getWorld(), a[3].getString(), a[2].getString())
                        : new AIPlayer(game->getWorld(), a[3].getString(), a[2].getString());
  fighter->setX(position(a[4]));
  fighter->setY(position(a[5]));
  fighter->setColor(a[1].getInteger());
  GameWork work;
  game->addPlayer(fighter);
  if (human) game->setMainPlayer(fighter);
  result.setInteger(fighter->getId());
}

void showObject(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* id = lastArguments(stack, count, parametersOf(BuiltinShowObject));
  if (id == nullptr) return;
  GameWork work;
  if (Object* object = objectById<Object>(*id))
    object->show();
  else
    report(OutputLine, "Object not found %d", id->getInteger());
}

void setPlayerHealth(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinSetPlayerHealth),
             [](Player& p, VorbicVariable* a) { p.setHealth(a[1].getInteger()); });
}

Weapon* newWeapon(int code, Player& owner) {
  switch (code) {
    case EquipPistol:
      return new Pistol(&owner);
    case EquipGun:
      return new Gun(&owner);
    case EquipGrenade:
      return new Grenade(&owner);
    default:
      return nullptr;
  }
}

// A fighter that already has the weapon only gets the bullets.
void addPlayerWeapon(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinAddPlayerWeapon), [](Player& p, VorbicVariable* a) {
    const int code = a[1].getInteger();
    if (!isWeaponCode(code)) return;
    Weapon* weapon = p.getWeapon(code);
    if (weapon == nullptr) {
      weapon = newWeapon(code, p);
      p.setWeapon(code, weapon);
    }
    if (weapon != nullptr) weapon->addBullets(a[2].getInteger());
  });
}

void switchWeapon(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinSwitchWeapon), [](Player& p, VorbicVariable* a) {
    if (isWeaponCode(a[1].getInteger())) p.setEquipment(a[1].getInteger());
  });
}

// The script names the vertical coordinate first: playerDoAim(id, y, x).
void playerDoAim(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerDoAim),
             [](Player& p, VorbicVariable* a) { p.aim(position(a[2]), position(a[1])); });
}

void playerDoFire(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerDoFire), [](Player& p, VorbicVariable* a) {
    if (Weapon* weapon = p.getCurrentWeapon()) weapon->fire(position(a[1]), position(a[2]));
  });
}

void playerDoMove(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerDoMove), [](Player& p, VorbicVariable* a) {
    p.setAction(PlayerAction{ActionMove, position(a[1]), position(a[2])});
  });
}

void playerDoStop(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerDoStop), [](Player& p, VorbicVariable*) {
    p.stopAction();
    p.stopMoving();
    p.stop();
  });
}

// Ends for an id that names no fighter, or a fighter no longer alive: one
// killed on its scripted way would otherwise never finish its order.
void waitForPlayerAction(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* id = lastArguments(stack, count, parametersOf(BuiltinWaitForPlayerAction));
  if (id == nullptr) return;
  scripts().waitWhile([id] {
    GameWork work;
    Player* fighter = objectById<Player>(*id);
    return fighter != nullptr && fighter->isAlive() && fighter->isPlayerActionOn();
  });
}

void setPlayerAIMode(ScriptStack& stack, VorbicVariable&, int count) {
  withObject<AIPlayer>(stack, count, parametersOf(BuiltinSetPlayerAIMode),
                       [](AIPlayer& p, VorbicVariable* a) { p.setControlMode(a[1].getInteger() != 0); });
}

void die(ScriptStack& stack, VorbicVariable&, int count) {
  withObject(stack, count, parametersOf(BuiltinDie), [](Player& p, VorbicVariable*) { p.die(); });
}

void playerX(ScriptStack& stack, VorbicVariable& result, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerX),
             [&result](Player& p, VorbicVariable*) { result.setInteger(p.getCentralX()); });
}

void playerY(ScriptStack& stack, VorbicVariable& result, int count) {
  withObject(stack, count, parametersOf(BuiltinPlayerY),
             [&result](Player& p, VorbicVariable*) { result.setInteger(p.getCentralY()); });
}

// ---------------------------------------------------------------- the mission's result

// Game time, so that a mission timed in the level runner reads the same in
// every run.
void gameTime(ScriptStack&, VorbicVariable& result, int) {
  result.setInteger(static_cast<int>(std::min<long long>(GameClock::milliseconds(), INT_MAX)));
}

void killCount(ScriptStack&, VorbicVariable& result, int) {
  GameWork work;
  result.setInteger(game->getKillTally().kills);
}

void headshotCount(ScriptStack&, VorbicVariable& result, int) {
  GameWork work;
  result.setInteger(game->getKillTally().headshots);
}

// ---------------------------------------------------------------- speech, robot, control

// Shows the speech box pointing at (x, y); the game lock is held. The box
// swallows the releases of what the main player held, so those end here.
void showSpeech(int x, int y, const std::string& text, int colour) {
  Dialog& dialog = game->getDialog();
  dialog.hide();
  dialog.setPosition(x, y).setText(text).setColor(colour).show();
  if (Player* mainPlayer = game->getMainPlayer()) mainPlayer->stopMoving();
}

void waitForSpeechEnd() {
  scripts().waitWhile([] {
    GameWork work;
    return game->getDialog().isVisible();
  });
}

void say(ScriptStack& stack, VorbicVariable&, int count) {
  bool shown = false;
  withObject(stack, count, parametersOf(BuiltinSay), [&shown](Player& p, VorbicVariable* a) {
    showSpeech(p.getCentralX(), p.getY(), a[1].getString(), p.getColor());
    shown = true;
  });
  if (shown) waitForSpeechEnd();
}

// The robot stands in screen pixels, the box in map pixels.
void robotSay(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* text = lastArguments(stack, count, parametersOf(BuiltinRobotSay));
  if (text == nullptr) return;
  {
    GameWork work;
    const Robot& robot = game->getRobot();
    const MapSystem& camera = game->getMapSystem();
    showSpeech(robot.getX() + robot.getWidth() + camera.getClientX(), robot.getCentralY() + camera.getClientY(),
               text->getString(), makecol(255, 0, 0));
  }
  waitForSpeechEnd();
}

void showRobot(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* flag = lastArguments(stack, count, parametersOf(BuiltinShowRobot));
  if (flag == nullptr) return;
  GameWork work;
  if (flag->getInteger() != 0)
    game->getRobot().show();
  else
    game->getRobot().hide();
}

void lockControl(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* flag = lastArguments(stack, count, parametersOf(BuiltinLockControl));
  if (flag == nullptr) return;
  GameWork work;
  if (flag->getInteger() != 0)
    game->lockControl();
  else
    game->unlockControl();
}

// ---------------------------------------------------------------- presents

// Registers a box made under the same holding of the lock and returns its id.
int placePresent(PresentBox* box, int x, int y) {
  box->setX(x).setY(y);
  box->show();
  game->getObjectSystem().addObject(box);
  return box->getId();
}

void addPresent(ScriptStack& stack, VorbicVariable& result, int count) {
  VorbicVariable* a = lastArguments(stack, count, parametersOf(BuiltinAddPresent));
  if (a == nullptr || !acceptContentPath("addPresent", a[0].getString(), "image/object/")) return;
  // Read before the lock is taken: nobody else sees the box until it is placed.
  auto* box = new PresentBox(game->getWorld());
  box->loadImage(("image/object/" + a[0].getString() + ".bmp").c_str());
  GameWork work;
  result.setInteger(placePresent(box, position(a[1]), position(a[2])));
}

// No picture: nothing is drawn, but the box is touched like any other.
void addHiddenPresent(ScriptStack& stack, VorbicVariable& result, int count) {
  VorbicVariable* a = lastArguments(stack, count, parametersOf(BuiltinAddHiddenPresent));
  if (a == nullptr) return;
  const int x = position(a[0]), y = position(a[1]), width = extent(a[2]), height = extent(a[3]);
  GameWork work;
  auto* box = new PresentBox(game->getWorld());
  box->setWidth(width).setHeight(height);
  report(OutputLine, "add hidden present %d, %d, %d, %d", x, y, width, height);
  result.setInteger(placePresent(box, x, y));
}

// ---------------------------------------------------------------- waits and the end

// Both fades are moved on by the main loop, one step a frame.
void fadeAndWait(void (Screen::*startFade)(), FadeInOut running) {
  Screen& screen = game->getScreen();
  (screen.*startFade)();
  scripts().waitWhile([&] { return screen.getFadeMode() == running; });
}

void fadeIn(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeIn, FadeIn); }
void fadeOut(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeOut, FadeOut); }

// Reads the game clock, so that a test standing the clock decides when it ends.
void delay(ScriptStack& stack, VorbicVariable&, int count) {
  VorbicVariable* milliseconds = lastArguments(stack, count, parametersOf(BuiltinDelay));
  if (milliseconds == nullptr || !scripts().beginWait()) return;
  const long long end = GameClock::milliseconds() + milliseconds->getInteger();
  for (long long left = end - GameClock::milliseconds(); left > 0 && scripts().mayWait();
       left = end - GameClock::milliseconds())
    scripts().sleepSlice(std::chrono::milliseconds(left));
}

void endgame(ScriptStack&, VorbicVariable&, int) { game->endGame(); }

// In the order of the name table, which ScriptBuiltin indexes.
constexpr VorbicHostFunction hostFunctions[] = {
    print,           isNull,         message,      command,      loadMap,      addPlayer,
    showObject,      setPlayerHealth, fadeIn,      fadeOut,      delay,        endgame,
    addPlayerWeapon, switchWeapon,   playerDoAim,  playerDoFire, playerDoMove, playerDoStop,
    say,             robotSay,       waitForPlayerAction, showRobot, lockControl, addPresent,
    addHiddenPresent, setPlayerAIMode, die,        playerX,      playerY,      gameTime,
    killCount,       headshotCount,
};
static_assert(sizeof hostFunctions / sizeof hostFunctions[0] == BuiltinCount, "one host function per script name");

}  // namespace

void registerBuiltins(VorbicScript& script) {
  game = &Game::getInstance();
  for (int builtin = 0; builtin < BuiltinCount; ++builtin)
    script.addFunction(scriptBuiltinNames[builtin], hostFunctions[builtin]);
}

}  // namespace Zendrik
