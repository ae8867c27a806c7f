#include "game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "frameclock.h"
#include "lock.h"
#include "player.h"
#include "robot.h"

namespace Zendrik {

Game* instance = nullptr;

namespace {
constexpr int robotScreenX = 10;
constexpr int robotScreenY = 150;

void endOnCloseButton() { Game::getInstance().endGame(); }
}  // namespace

Game::Game() {
  if (allegro_init() != 0) {
    std::printf("%s\n", allegro_error);
    std::printf("Zendrik cannot start: the game library could not be initialised.\n");
    std::fflush(stdout);
    std::exit(EXIT_FAILURE);
  }
  install_timer();
  inputSystem.initialize();
  soundSystem.initialize();
  instance = this;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  initializeLock();
  mainPlayer = nullptr;
  end = false;
}

Game::~Game() {
  allegro_exit();
  destroyLock();
}

Game& Game::getInstance() { return *instance; }

bool Game::start() {
  if (!screen.setVideoMode(800, 600, 32) && !screen.setVideoMode(640, 480, 32)) return false;
  set_close_button_callback(endOnCloseButton);
  mapSystem.setClientWidth(screen.getWidth()).setClientHeight(screen.getHeight());
  infoBar.initialize();
  infoBar.show();
  robot = new Robot;
  robot->setX(robotScreenX);
  robot->setY(robotScreenY);
  scriptSystem.start();
  gameLoop();
  scriptSystem.stop();
  delete robot;
  robot = nullptr;
  return true;
}

void Game::gameLoop() {
  FrameClock clock;
  while (!end) {
    if (key[KEY_ESC]) end = true;
    int fps = clock.countFrame();
    BITMAP* buffer = screen.getBufferPage();
    inputSystem.doInput();
    FrameStatus status = updateFrame(buffer);
    drawStatusLines(buffer, fps, status);
    screen.flip();
    clock.waitForNextTick();
  }
}

FrameStatus Game::updateFrame(BITMAP* buffer) {
  std::lock_guard<std::mutex> hold(gameLock);
  eventSystem.handleEvents();
  objectSystem.moveObjects();
  aimSystem.move();
  mapSystem.draw(buffer);
  objectSystem.drawObjects(buffer, mapSystem.getClientX(), mapSystem.getClientY());
  drawInterface(buffer);
  objectSystem.removeDeadObjects();
  if (mainPlayer != nullptr) mapSystem.moveClientTo(mainPlayer->getCentralX(), mainPlayer->getCentralY());
  return takeStatus();
}

void Game::drawInterface(BITMAP* buffer) {
  infoBar.draw(buffer);
  if (robot != nullptr && robot->isVisible()) robot->draw(buffer, 0, 0);
  dialog.move();
  dialog.draw(buffer, mapSystem.getClientX(), mapSystem.getClientY());
  if (!dialog.isVisible()) aimSystem.draw(buffer);
}

FrameStatus Game::takeStatus() {
  FrameStatus status;
  status.objectCount = objectSystem.getObjectCount();
  if (mainPlayer != nullptr) {
    status.hasMainPlayer = true;
    status.health = mainPlayer->getHealth();
    status.kills = mainPlayer->getKills();
    status.headshots = mainPlayer->getHeadshots();
    status.centralX = mainPlayer->getCentralX();
    status.centralY = mainPlayer->getCentralY();
  }
  return status;
}

void Game::drawStatusLines(BITMAP* buffer, int fps, const FrameStatus& status) {
  int white = makecol(255, 255, 255);
  textprintf_ex(buffer, font, 20, 0, white, -1, "FPS: %d  Objects: %d", fps, status.objectCount);
  if (status.hasMainPlayer)
    textprintf_ex(buffer, font, 200, 0, white, -1, "HP: %d  Kills: %d  Headshots: %d  X: %d  Y: %d", status.health,
                  status.kills, status.headshots, status.centralX, status.centralY);
}

Player* Game::getPlayer(int id) {
  for (Player* p : players)
    if (p->getPlayerId() == id) return p;
  return nullptr;
}

void Game::addPlayer(Player* p) {
  objectSystem.addObject(p);
  players.push_back(p);
}

void Game::lockControl() {
  control = false;
  if (mainPlayer != nullptr) mainPlayer->stopMoving();
}

namespace {
constexpr int largestMapSide = 32768;  // pixels; keeps the collision map's memory bounded
// Pixels; float positions hold every whole pixel up to here, and boxes built
// from them stay far from the limits of int.
constexpr int farthestPiece = 1 << 24;

enum PieceType { SolidPiece = 0, DecorationPiece = 1 };

struct MapHeader {
  int type = 0;
  int width = 0;
  int height = 0;
  int red = 0;
  int green = 0;
  int blue = 0;
  int count = 0;
};

struct PieceRecord {
  std::string name;
  int layer = 0;
  int type = 0;
  int x = 0;
  int y = 0;
  int unused[4] = {};
};

bool readHeader(std::istream& in, MapHeader& h) {
  in >> h.type >> h.width >> h.height >> h.red >> h.green >> h.blue >> h.count;
  return !in.fail() && h.width >= 1 && h.width <= largestMapSide && h.height >= 1 && h.height <= largestMapSide;
}

bool withinReach(int position) { return -farthestPiece <= position && position <= farthestPiece; }

bool readPiece(std::istream& in, PieceRecord& p) {
  in >> p.name >> p.layer >> p.type >> p.x >> p.y;
  for (int& field : p.unused) in >> field;
  return !in.fail() && withinReach(p.x) && withinReach(p.y);
}

int colourComponent(int c) { return std::clamp(c, 0, 255); }

Object* createPiece(const PieceRecord& record) {
  Object* piece = new Object;
  piece->setX(record.x).setY(record.y).setLayer(static_cast<MapLayer>(record.layer));
  piece->loadImage(("image/object/" + record.name).c_str());
  piece->setCollidable(record.type == SolidPiece).show();
  return piece;
}
}  // namespace

// The header is read and checked before anything is wiped, so a file that is
// not a map leaves the world as it was. A damaged piece list keeps the pieces
// read before the damage.
bool Game::loadMap(const char* file) {
  std::ifstream in(file);
  if (!in) {
    std::printf("Cannot open map file %s\n", file);
    return false;
  }
  MapHeader header;
  if (!readHeader(in, header)) {
    std::printf("Map file %s has no valid header (type, size of 1 to %d pixels, colour, count); not loaded\n", file,
                largestMapSide);
    return false;
  }
  players.clear();
  dialog.hide();
  objectSystem.cleanupObjects();
  eventSystem.clear();
  mainPlayer = nullptr;
  mapSystem.setFollowObject(nullptr);
  mapSystem.initialize(header.width, header.height);
  blockSystem.initialize(header.width, header.height);
  mapSystem.setBackgroundColor(colourComponent(header.red), colourComponent(header.green),
                               colourComponent(header.blue));
  for (int i = 0; i < header.count; ++i) {
    PieceRecord record;
    if (!readPiece(in, record)) {
      std::printf("Map file %s: piece record %d cannot be read or lies too far out; the pieces from it on are left out\n", file, i + 1);
      break;
    }
    if (record.type == SolidPiece || record.type == DecorationPiece) objectSystem.addObject(createPiece(record));
  }
  return true;
}

}  // namespace Zendrik
