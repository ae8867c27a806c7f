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
#include "weapon.h"

namespace Zendrik {

namespace {

// The game the built-ins act on; set when they are registered, before any
// script code runs, and never changed.
Game* game = nullptr;

void reportLine(const char* line) { report(OutputLine, "%s", line); }

// The game's host of each built-in, named as its row names it.
struct GameBuiltins {
  static constexpr VorbicHostFunction print = Zendrik::print;
  static constexpr VorbicHostFunction isNull = Zendrik::isNull;
  static void message(ScriptStack& stack, VorbicVariable& result, int count);
  static constexpr BuiltinAct system = command<reportLine>;
  static void loadMap(VorbicVariable* file, VorbicVariable& result);
  static void addPlayer(VorbicVariable* a, VorbicVariable& result);
  static void showObject(VorbicVariable* id, VorbicVariable& result);
  static void setPlayerHealth(VorbicVariable* a, VorbicVariable& result);
  static void fadeIn(ScriptStack& stack, VorbicVariable& result, int count);
  static void fadeOut(ScriptStack& stack, VorbicVariable& result, int count);
  static void delay(VorbicVariable* milliseconds, VorbicVariable& result);
  static void endgame(ScriptStack& stack, VorbicVariable& result, int count);
  static void addPlayerWeapon(VorbicVariable* a, VorbicVariable& result);
  static void switchWeapon(VorbicVariable* a, VorbicVariable& result);
  static void playerDoAim(VorbicVariable* a, VorbicVariable& result);
  static void playerDoFire(VorbicVariable* a, VorbicVariable& result);
  static void playerDoMove(VorbicVariable* a, VorbicVariable& result);
  static void playerDoStop(VorbicVariable* id, VorbicVariable& result);
  static void say(VorbicVariable* a, VorbicVariable& result);
  static void robotSay(VorbicVariable* text, VorbicVariable& result);
  static void waitForPlayerAction(VorbicVariable* id, VorbicVariable& result);
  static void showRobot(VorbicVariable* flag, VorbicVariable& result);
  static void lockControl(VorbicVariable* flag, VorbicVariable& result);
  static void addPresent(VorbicVariable* a, VorbicVariable& result);
  static void addHiddenPresent(VorbicVariable* a, VorbicVariable& result);
  static void setPlayerAIMode(VorbicVariable* a, VorbicVariable& result);
  static void die(VorbicVariable* id, VorbicVariable& result);
  static void playerX(VorbicVariable* id, VorbicVariable& result);
  static void playerY(VorbicVariable* id, VorbicVariable& result);
  static void gameTime(ScriptStack& stack, VorbicVariable& result, int count);
  static void killCount(ScriptStack& stack, VorbicVariable& result, int count);
  static void headshotCount(ScriptStack& stack, VorbicVariable& result, int count);
};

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

template <typename Kind>
Kind* objectById(const VorbicVariable& id) {
  return kindCast<Kind>(game->getObjectSystem().getObjectById(id.getInteger()));
}

// Runs act(kind) under the game lock on the object of that kind that `id`
// names; without such an object nothing happens.
template <typename Kind = Player, typename Act>
void withObject(const VorbicVariable& id, Act act) {
  GameWork work;
  if (Kind* object = objectById<Kind>(id)) act(*object);
}

}  // namespace

// ---------------------------------------------------------------- boxes, maps

void GameBuiltins::message(ScriptStack& stack, VorbicVariable&, int count) {
  showScriptMessage(printable(joinedText(stack, count)));
}

// The file is read and its pictures decoded without the lock: a file that
// blocks (a pipe, a slow disk) holds up the script only, and the game, its
// Escape and its close button run on.
void GameBuiltins::loadMap(VorbicVariable* file, VorbicVariable&) {
  if (!acceptContentPath("loadMap", file->getString(), "")) return;
  const MapFile map = readMapFileAt(file->getString());
  BitmapCache pictures;
  prepareMap(map, pictures, game->getBlockSystem());
  GameWork work;
  game->applyMap(map, pictures);
}

// ---------------------------------------------------------------- fighters

namespace {

// Whether the map holds all the fighters it may, told once a map.
bool isMapFull() {
  GameWork work;
  if (game->getPlayers().size() < mostFighters) return false;
  if (game->getWorld().firstToldFull()) {
    report(OutputLine,
           "addPlayer: this map holds %zu fighters, the most a map may; no more are made until the next loadMap",
           mostFighters);
    countProblem();
  }
  return true;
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

}  // namespace

// The fighter is made, and its role read, before the lock is taken: the main
// loop goes on meanwhile, and sees the fighter only once it is added. Only the
// script adds fighters, so the map has room for it still.
void GameBuiltins::addPlayer(VorbicVariable* a, VorbicVariable& result) {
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

void GameBuiltins::showObject(VorbicVariable* id, VorbicVariable&) {
  GameWork work;
  if (Object* object = objectById<Object>(*id))
    object->show();
  else
    report(OutputLine, "Object not found %d", id->getInteger());
}

void GameBuiltins::setPlayerHealth(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) { p.setHealth(a[1].getInteger()); });
}

// A fighter that already has the weapon only gets the bullets.
void GameBuiltins::addPlayerWeapon(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) {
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

void GameBuiltins::switchWeapon(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) {
    if (isWeaponCode(a[1].getInteger())) p.setEquipment(a[1].getInteger());
  });
}

// The script names the vertical coordinate first: playerDoAim(id, y, x).
void GameBuiltins::playerDoAim(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) { p.aim(position(a[2]), position(a[1])); });
}

void GameBuiltins::playerDoFire(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) {
    if (Weapon* weapon = p.getCurrentWeapon()) weapon->fire(position(a[1]), position(a[2]));
  });
}

void GameBuiltins::playerDoMove(VorbicVariable* a, VorbicVariable&) {
  withObject(a[0], [a](Player& p) { p.setAction(PlayerAction{ActionMove, position(a[1]), position(a[2])}); });
}

void GameBuiltins::playerDoStop(VorbicVariable* id, VorbicVariable&) {
  withObject(*id, [](Player& p) {
    p.stopAction();
    p.stopMoving();
    p.stop();
  });
}

// Ends for an id that names no fighter, or a fighter no longer alive: one
// killed on its scripted way would otherwise never finish its order.
void GameBuiltins::waitForPlayerAction(VorbicVariable* id, VorbicVariable&) {
  scripts().waitWhile([id] {
    GameWork work;
    Player* fighter = objectById<Player>(*id);
    return fighter != nullptr && fighter->isAlive() && fighter->isPlayerActionOn();
  });
}

void GameBuiltins::setPlayerAIMode(VorbicVariable* a, VorbicVariable&) {
  withObject<AIPlayer>(a[0], [a](AIPlayer& p) { p.setControlMode(a[1].getInteger() != 0); });
}

void GameBuiltins::die(VorbicVariable* id, VorbicVariable&) {
  withObject(*id, [](Player& p) { p.die(); });
}

void GameBuiltins::playerX(VorbicVariable* id, VorbicVariable& result) {
  withObject(*id, [&result](Player& p) { result.setInteger(p.getCentralX()); });
}

void GameBuiltins::playerY(VorbicVariable* id, VorbicVariable& result) {
  withObject(*id, [&result](Player& p) { result.setInteger(p.getCentralY()); });
}

// ---------------------------------------------------------------- the mission's result

// Game time, so that a mission timed in the level runner reads the same in
// every run.
void GameBuiltins::gameTime(ScriptStack&, VorbicVariable& result, int) {
  result.setInteger(static_cast<int>(std::min<long long>(GameClock::milliseconds(), INT_MAX)));
}

void GameBuiltins::killCount(ScriptStack&, VorbicVariable& result, int) {
  GameWork work;
  result.setInteger(game->getKillTally().kills);
}

void GameBuiltins::headshotCount(ScriptStack&, VorbicVariable& result, int) {
  GameWork work;
  result.setInteger(game->getKillTally().headshots);
}

// ---------------------------------------------------------------- speech, robot, control

namespace {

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

}  // namespace

void GameBuiltins::say(VorbicVariable* a, VorbicVariable&) {
  bool shown = false;
  withObject(a[0], [a, &shown](Player& p) {
    showSpeech(p.getCentralX(), p.getY(), a[1].getString(), p.getColor());
    shown = true;
  });
  if (shown) waitForSpeechEnd();
}

// The robot stands in screen pixels, the box in map pixels.
void GameBuiltins::robotSay(VorbicVariable* text, VorbicVariable&) {
  {
    GameWork work;
    const Robot& robot = game->getRobot();
    const MapSystem& camera = game->getMapSystem();
    showSpeech(robot.getX() + robot.getWidth() + camera.getClientX(), robot.getCentralY() + camera.getClientY(),
               text->getString(), makecol(255, 0, 0));
  }
  waitForSpeechEnd();
}

void GameBuiltins::showRobot(VorbicVariable* flag, VorbicVariable&) {
  GameWork work;
  if (flag->getInteger() != 0)
    game->getRobot().show();
  else
    game->getRobot().hide();
}

void GameBuiltins::lockControl(VorbicVariable* flag, VorbicVariable&) {
  GameWork work;
  if (flag->getInteger() != 0)
    game->lockControl();
  else
    game->unlockControl();
}

// ---------------------------------------------------------------- presents

namespace {

// Registers a box made under the same holding of the lock and returns its id.
int placePresent(PresentBox* box, int x, int y) {
  box->setX(x).setY(y);
  box->show();
  game->getObjectSystem().addObject(box);
  return box->getId();
}

}  // namespace

void GameBuiltins::addPresent(VorbicVariable* a, VorbicVariable& result) {
  if (!acceptContentPath("addPresent", a[0].getString(), "image/object/")) return;
  // Read before the lock is taken: nobody else sees the box until it is placed.
  auto* box = new PresentBox(game->getWorld());
  box->loadImage(("image/object/" + a[0].getString() + ".bmp").c_str());
  GameWork work;
  result.setInteger(placePresent(box, position(a[1]), position(a[2])));
}

// No picture: nothing is drawn, but the box is touched like any other.
void GameBuiltins::addHiddenPresent(VorbicVariable* a, VorbicVariable& result) {
  const int x = position(a[0]), y = position(a[1]), width = extent(a[2]), height = extent(a[3]);
  GameWork work;
  auto* box = new PresentBox(game->getWorld());
  box->setWidth(width).setHeight(height);
  report(OutputLine, "add hidden present %d, %d, %d, %d", x, y, width, height);
  result.setInteger(placePresent(box, x, y));
}

// ---------------------------------------------------------------- waits and the end

namespace {

// Both fades are moved on by the main loop, one step a frame.
void fadeAndWait(void (Screen::*startFade)(), FadeInOut running) {
  Screen& screen = game->getScreen();
  (screen.*startFade)();
  scripts().waitWhile([&] { return screen.getFadeMode() == running; });
}

}  // namespace

void GameBuiltins::fadeIn(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeIn, FadeIn); }
void GameBuiltins::fadeOut(ScriptStack&, VorbicVariable&, int) { fadeAndWait(&Screen::fadeOut, FadeOut); }

// Reads the game clock, so that a test standing the clock decides when it ends.
void GameBuiltins::delay(VorbicVariable* milliseconds, VorbicVariable&) {
  if (!scripts().beginWait()) return;
  const long long end = GameClock::milliseconds() + milliseconds->getInteger();
  for (long long left = end - GameClock::milliseconds(); left > 0 && scripts().mayWait();
       left = end - GameClock::milliseconds())
    scripts().sleepSlice(std::chrono::milliseconds(left));
}

void GameBuiltins::endgame(ScriptStack&, VorbicVariable&, int) { game->endGame(); }

void registerBuiltins(VorbicScript& script) {
  game = &Game::getInstance();
  registerScriptBuiltins<GameBuiltins>(script);
}

}  // namespace Zendrik
