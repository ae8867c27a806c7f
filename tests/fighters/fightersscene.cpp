// A map with a fighter of each demo role and the speech box over the first,
// run in the real main loop with the first fighter as the main player: for the
// end-to-end tests and screenshots until level scripts can set this up. Like a
// level script, a second thread builds the scene under the game lock once the
// window is open (images loaded before the video mode is set would keep the
// wrong channel order), fades the screen in, and then every 100 ms reports the
// main fighter, the crosshair and the box. As the script thread is started by
// the game once it has set itself up, this thread is started by the first
// frame: before that the game's set-up writes its state without the lock.
// Started with the argument "battle", the scene also has a computer fighter
// with a rifle between the main fighter and its ally, deciding for itself.
// Reports:
//   scene: x=<centre x> vx=<speed> crosshair=<x>,<y> dialog=<0 or 1> hp=<health>
//          kills=<kills> enemy=<screen x of its centre>,<screen y of its top> or -1,-1 without one
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>

#include "aiplayer.h"
#include "game.h"
#include "grenade.h"
#include "gun.h"
#include "lock.h"
#include "pistol.h"
#include "player.h"
#include "weapon.h"

using namespace Zendrik;

namespace {
constexpr int mapWidth = 1600;
constexpr int groundTop = 470;
constexpr int enemyX = 330;
// Low, so that a few shots from the main fighter kill it.
constexpr int enemyHealth = 30;

Player* enemy = nullptr;  // the battle's computer fighter

void saveImage(const char* path, BITMAP* image) {
  save_bitmap(path, image, nullptr);
  destroy_bitmap(image);
}

// Earth under a strip of grass, and a wooden crate.
void writePieceImages() {
  std::filesystem::create_directories("image/object");
  BITMAP* ground = create_bitmap(mapWidth, 130);
  clear_to_color(ground, makecol(112, 78, 48));
  for (int y = 0; y < 130; y += 9)
    for (int x = (y / 9 % 2) * 11; x < mapWidth; x += 23) rectfill(ground, x, y + 3, x + 3, y + 5, makecol(96, 66, 40));
  rectfill(ground, 0, 0, mapWidth - 1, 9, makecol(70, 140, 52));
  hline(ground, 0, 0, mapWidth - 1, makecol(120, 190, 90));
  saveImage("image/object/scene-ground.bmp", ground);
  BITMAP* crate = create_bitmap(48, 48);
  clear_to_color(crate, makecol(150, 108, 58));
  rect(crate, 0, 0, 47, 47, makecol(90, 60, 30));
  rect(crate, 4, 4, 43, 43, makecol(110, 76, 40));
  line(crate, 4, 4, 43, 43, makecol(110, 76, 40));
  saveImage("image/object/scene-crate.bmp", crate);
}

void writeMap() {
  FILE* map = std::fopen("scene.map", "w");
  std::fprintf(map, "0 %d 600 96 148 206 3\n", mapWidth);
  std::fprintf(map, "scene-ground.bmp 1 0 0 %d 0 0 0 0\n", groundTop);
  std::fprintf(map, "scene-crate.bmp 1 0 1100 %d 0 0 0 0\n", groundTop - 48 + 1);
  std::fprintf(map, "scene-crate.bmp 1 0 1148 %d 0 0 0 0\n", groundTop - 48 + 1);
  std::fclose(map);
}

// Each fighter holds one loaded weapon of the kind given, pointing ahead of it.
template <typename Kind, typename Fighter = Player>
Player* addFighter(Game& game, const char* name, const char* role, int x, int colour, EquipmentType slot,
                   int ammunition) {
  auto* fighter = new Fighter(game.getWorld(), name, role);
  fighter->setX(x).setY(groundTop - 60 - 1);
  fighter->setColor(colour);
  fighter->show();
  fighter->setWeapon(slot, new Kind(fighter));
  fighter->getWeapon(slot)->addBullets(ammunition);
  fighter->setEquipment(slot);
  fighter->aim(fighter->getCentralX() + 100, fighter->getCentralY() + 10);
  game.addPlayer(fighter);
  return fighter;
}

void buildScene(Game& game, bool battle) {
  writePieceImages();
  writeMap();
  game.loadMap("scene.map");
  Player* soldier = addFighter<Gun>(game, "Sergeant", "soldier", 150, makecol(40, 200, 40), EquipGun, 90);
  addFighter<Pistol>(game, "Agent", "agent", 520, makecol(40, 200, 40), EquipPistol, 40);
  addFighter<Grenade>(game, "Raider", "raider", 700, makecol(220, 40, 40), EquipGrenade, 5);
  if (battle) {
    enemy = addFighter<Gun, AIPlayer>(game, "Gunner", "raider", enemyX, makecol(220, 40, 40), EquipGun, 300);
    enemy->setHealth(enemyHealth);
  }
  game.setMainPlayer(soldier);
  game.getDialog()
      .setPosition(soldier->getCentralX(), groundTop - 74)
      .setText("Sergeant: the bridge is ours.\nHold D to move out, click to go on.")
      .setDelay(1000000)
      .show();
  game.unlockControl();
}

void report(Game& game) {
  std::lock_guard<std::mutex> hold(gameLock);
  Player* p = game.getMainPlayer();
  AimSystem& crosshair = game.getAimSystem();
  MapSystem& camera = game.getMapSystem();
  int enemyScreenX = enemy != nullptr ? enemy->getCentralX() - camera.getClientX() : -1;
  int enemyScreenTop = enemy != nullptr ? enemy->getY() - camera.getClientY() : -1;
  std::printf("scene: x=%d vx=%.2f crosshair=%d,%d dialog=%d hp=%d kills=%d enemy=%d,%d\n", p->getCentralX(),
              p->getVelocity().x, crosshair.getX(), crosshair.getY(), game.getDialog().isVisible() ? 1 : 0,
              p->getHealth(), p->getKills(), enemyScreenX, enemyScreenTop);
}

void stage(Game* game, bool battle) {
  {
    std::lock_guard<std::mutex> hold(gameLock);
    buildScene(*game, battle);
  }
  game->getScreen().fadeIn();
  while (game->isRunning()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    report(*game);
  }
}

// Starts the stage thread from its first move, which the main loop makes once
// the game is set up, and leaves the world at the end of that frame.
class Starter : public Object {
 public:
  Starter(std::thread& stager, bool battle) : stager(stager), battle(battle) {}
  void move() override {
    stager = std::thread(stage, &Game::getInstance(), battle);
    die();
  }

 private:
  std::thread& stager;
  bool battle;
};
}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool battle = argc > 1 && std::strcmp(argv[1], "battle") == 0;
  auto* game = new Game;
  set_window_title("Collision Test");
  // This program sets the scene up itself: the level script does nothing.
  std::filesystem::create_directories("script");
  if (FILE* script = std::fopen("script/main.fb", "w")) {
    std::fputs("FUNCTION Main()\nEND FUNCTION\n", script);
    std::fclose(script);
  }
  std::thread stager;
  game->getObjectSystem().addObject(new Starter(stager, battle));
  bool started = game->start();
  if (stager.joinable()) stager.join();
  return started ? 0 : 1;
}
END_OF_MAIN()
