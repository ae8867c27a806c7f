#include "game.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "contentfolder.h"
#include "frameclock.h"
#include "gameclock.h"
#include "librarystart.h"
#include "lock.h"
#include "player.h"
#include "reporter.h"
#include "robot.h"

namespace Zendrik {

Game* instance = nullptr;

namespace {
constexpr int robotScreenX = 10;
constexpr int robotScreenY = 150;

// The game ends at the next frame's poll, which sees the press like a key's.
void endOnCloseButton() { DeviceInput::pressCloseButton(); }

// The script thread is stuck where nothing reaches it (a command or a message
// box): the game leaves without freeing anything that thread may still touch.
[[noreturn]] void leaveWithoutTheScript() {
  report(OutputLine, "The script did not end; leaving without it");
  std::_Exit(EXIT_SUCCESS);
}

[[noreturn]] void cannotStart(const std::string& message) {
  report(OutputLine, "%s", message.c_str());
  std::exit(EXIT_FAILURE);
}

// Without a window a message box is a line of the output, as vorbic prints it.
void printMessage(const char* text) {
  std::fputs(text, stdout);
  const size_t length = std::strlen(text);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stdout);
}
}  // namespace

Game::Game() {
  reportMissingContent();
  if (!startLibraryOnDisplay()) {
    const char* display = std::getenv("DISPLAY");
    cannotStart(libraryFailureMessage(display, findDisplayServer(display), allegro_error));
  }
  deferMessagesDuringGameWork();
  install_timer();
  inputSystem.initialize();
  soundSystem.initialize();
  publish();
}

// The library's timer cannot be installed on the SYSTEM_NONE driver (it
// crashes), and nothing here needs it: the runner paces nothing.
Game::Game(WithoutDisplay) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) cannotStart(libraryFailure);
  set_color_depth(32);
  system_driver->message = printMessage;
  deferMessagesDuringGameWork();
  inputSystem.initializeWithoutDevices();
  soundSystem.initializeSilent();
  publish();
}

void Game::publish() {
  instance = this;
  setSeed(static_cast<unsigned>(std::time(nullptr)));
  initializeLock();
  end = false;
}

// The registry does not delete the world's objects itself; they go here, while
// the library they drew with is up. Then `libraryShutdown` shuts it down last.
Game::~Game() {
  clearWorld();
  delete robot;
  destroyLock();
  if (instance == this) instance = nullptr;
}

Game& Game::getInstance() { return *instance; }

void Game::setSeed(unsigned s) {
  seed = s;
  std::srand(s);
}

// The level's script is parsed, the bar's pictures decoded and the sounds read
// while the window's set-up waits on the display server: none needs another.
// The first frame needs no sound, so the sounds go on being read into the
// first frames; whoever plays one first waits for them, and so does every way
// out that shuts the library down.
bool Game::start() {
  std::thread parsing = runBeside([this] { scriptSystem.load(ScriptSystem::mainScript); });
  std::thread decoding = runBeside([this] { infoBar.decodeAhead(); });
  const bool windowOpen = screen.setVideoMode(800, 600, 32) || screen.setVideoMode(640, 480, 32);
  if (parsing.joinable()) parsing.join();
  if (decoding.joinable()) decoding.join();
  if (!windowOpen) {
    soundSystem.awaitLoading();
    return false;
  }
  set_close_button_callback(endOnCloseButton);
  prepareLevel();
  scriptSystem.takeTurnsWithFrames();
  scriptSystem.run();
  gameLoop();
  finishLevel();
  return true;
}

bool Game::startWithoutDisplay(const std::string& script, bool drawn) {
  soundSystem.awaitLoading();
  if (drawn && !screen.setMemoryMode(800, 600)) return false;
  if (!drawn) screen.setUnseenMode(800, 600);
  scriptSystem.takeTurnsWithFrames();
  prepareLevel();
  scriptSystem.start(script);
  return true;
}

void Game::prepareLevel() {
  mapSystem.setClientWidth(screen.getWidth()).setClientHeight(screen.getHeight());
  infoBar.initialize();
  infoBar.show();
  createRobot();
}

void Game::finishLevel() {
  if (!scriptSystem.stop()) leaveWithoutTheScript();
  // A level that never played a sound never waited for their reading.
  soundSystem.awaitLoading();
  delete robot;
  robot = nullptr;
}

void Game::createRobot() {
  if (robot != nullptr) return;
  robot = new Robot;
  robot->setX(robotScreenX);
  robot->setY(robotScreenY);
}

// The script takes its turn before each frame, as under the level runner, so
// that a game played in the window plays back the same there and without it.
// The first turn comes at once: the level's script loads its world in it, and
// the frame after it is the first that can show anything.
void Game::gameLoop() {
  FrameClock clock;
  while (!end) {
    playTurn(ScriptSystem::windowTurnPatience);
    if (end || frame == frameLimit) break;
    playFrame(clock.countFrame());
    awaitNextFrame(clock);
  }
  inputSystem.finishRecording(frame);
}

bool Game::playTurn(std::chrono::milliseconds patience) {
  GameClock::setFrame(frame);
  return scriptSystem.giveTurn(patience, [this] { return end || inputSystem.isLeaving(); });
}

void Game::awaitNextFrame(FrameClock& clock) {
  if (screen.waitUntil(clock.takeNextTick())) clock.startAfresh();
}

void Game::playFrame(int fps) {
  if (inputSystem.doInput(frame)) end = true;
  BITMAP* buffer = screen.takePageToDraw();
  FrameStatus status = updateFrame(buffer);
  if (buffer != nullptr) drawStatusLines(buffer, fps, status);
  screen.flip();
  ++frame;
}

FrameStatus Game::updateFrame(BITMAP* buffer) {
  std::lock_guard<std::mutex> hold(gameLock);
  advanceWorld();
  if (buffer != nullptr) drawWorld(buffer);
  objectSystem.removeDeadObjects();
  if (Player* mainPlayer = world.getMainPlayer())
    mapSystem.moveClientTo(mainPlayer->getCentralX(), mainPlayer->getCentralY());
  return takeStatus();
}

// The speech box's time runs here, not in its drawing: the scripts that speak
// wait for it to close, whether or not anyone sees it.
void Game::advanceWorld() {
  eventSystem.handleEvents();
  objectSystem.moveObjects();
  aimSystem.move();
  dialog.move();
}

// Drawing changes nothing of the game. The dead are drawn in the frame they
// fell in, before they are removed.
void Game::drawWorld(BITMAP* buffer) {
  mapSystem.draw(buffer);
  objectSystem.drawObjects(buffer, mapSystem.getClientX(), mapSystem.getClientY());
  drawInterface(buffer);
}

void Game::drawInterface(BITMAP* buffer) {
  infoBar.draw(buffer);
  if (robot != nullptr && robot->isVisible()) robot->draw(buffer, 0, 0);
  dialog.draw(buffer, mapSystem.getClientX(), mapSystem.getClientY());
  if (!dialog.isVisible()) aimSystem.draw(buffer);
}

FrameStatus Game::takeStatus() {
  FrameStatus status;
  status.objectCount = objectSystem.getObjectCount();
  if (const Player* mainPlayer = world.getMainPlayer()) {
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

namespace {
int colourComponent(int c) { return std::clamp(c, 0, 255); }

Object* createPiece(const PieceRecord& record, BitmapCache& pictures) {
  Object* piece = new Object;
  piece->setX(record.x).setY(record.y).setLayer(static_cast<MapLayer>(record.layer));
  piece->loadImage(piecePicture(record).c_str(), pictures);
  piece->setCollidable(record.type == SolidPiece).show();
  return piece;
}
}  // namespace

// The whole file is read and judged before anything is wiped, so a file that
// is not a map leaves the world as it was. A damaged piece list keeps the
// pieces read before the damage.
bool Game::loadMap(const char* file) {
  const MapFile map = readMapFileAt(file);
  BitmapCache pictures;
  prepareMap(map, pictures, blockSystem);
  return applyMap(map, pictures);
}

bool Game::applyMap(const MapFile& map, BitmapCache& pictures) {
  if (!map.problem.empty()) countProblem();
  if (!map.hasValidHeader) {
    report(OutputLine, "%s", map.problem.c_str());
    return false;
  }
  clearWorld();
  buildWorld(map, pictures);
  if (!map.problem.empty()) report(OutputLine, "%s", map.problem.c_str());
  return true;
}

void Game::clearWorld() {
  world.forgetPlayers();
  dialog.hide();
  objectSystem.cleanupObjects();
  eventSystem.clear();
  mapSystem.setFollowObject(nullptr);
}

void Game::buildWorld(const MapFile& map, BitmapCache& pictures) {
  const MapHeader& header = map.header;
  world.resizeMap(header.width, header.height);
  mapSystem.setBackgroundColor(colourComponent(header.red), colourComponent(header.green),
                               colourComponent(header.blue));
  for (const PieceRecord& record : map.pieces)
    if (isBuilt(record)) objectSystem.addObject(createPiece(record, pictures));
}

}  // namespace Zendrik
