#include "headlessgame.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "inputevent.h"
#include "scriptsystem.h"

namespace ZendrikTest {

HeadlessGame::HeadlessGame(unsigned seed) {
  game.setSeed(seed);
  bool started = false;
  captured.during([this, &started] { started = game.startWithoutDisplay(Zendrik::ScriptSystem::mainScript, false); });
  if (!started) throw std::runtime_error("the game did not start without a window");
  game.getInputSystem().setSource(input);
}

HeadlessGame::~HeadlessGame() {
  if (!exitStatus) captured.during([this] { finish(); });
}

int HeadlessGame::keyCode(const std::string& key) {
  std::string name;
  for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int code = 1; code < KEY_MAX; ++code)
    if (Zendrik::keyName(code) == name) return code;
  throw std::invalid_argument("no key is named " + key);
}

// A frame that shows nothing leaves the window's screen as the fade out left
// it, black; every other frame is seen as the window shows it, darkened by a
// fade where one runs.
PlayedGame::Picture HeadlessGame::look() {
  Zendrik::Screen& screen = game.getScreen();
  const int width = screen.getWidth(), height = screen.getHeight();
  const bool shown = screen.getFadeMode() != Zendrik::Invisible;
  Picture seen(create_bitmap(width, height), destroy_bitmap);
  clear_to_color(seen.get(), makecol(0, 0, 0));
  screen.setMemoryMode(width, height);
  wait(1);
  BITMAP* page = screen.getBufferPage();
  if (shown && page != nullptr) blit(page, seen.get(), 0, 0, 0, 0, width, height);
  screen.setUnseenMode(width, height);
  return seen;
}

void HeadlessGame::wait(Frames frames) {
  if (frames > 0 && !exitStatus) captured.during([this, frames] { playFrames(frames); });
}

// As the level runner plays: the script's turn on the frame's game time,
// then the frame; a game that its script or the player ended is over after
// the turn that follows its last frame.
void HeadlessGame::playFrames(Frames frames) {
  for (Frames played = 0; played < frames && !exitStatus; ++played) {
    if (!game.playTurn(Zendrik::ScriptSystem::turnPatience) || !game.isRunning())
      finish();
    else
      game.playFrame(static_cast<int>(framesPerSecond));
  }
}

// The status the level runner leaves with.
void HeadlessGame::finish() {
  game.finishLevel();
  exitStatus = game.getScriptSystem().hasFailed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

std::optional<int> HeadlessGame::waitForExit(Frames bound) {
  wait(bound);
  return exitStatus;
}

// Looking takes a frame whether or not the picture is kept, so that a run
// goes the same either way.
void HeadlessGame::takePicture(const std::string& name) {
  Picture seen = look();
  const char* folder = std::getenv("ZENDRIK_SHOTS");
  if (folder == nullptr) return;
  const std::string file = (std::filesystem::path(folder) / name).replace_extension(".bmp").string();
  save_bitmap(file.c_str(), seen.get(), nullptr);
}

}  // namespace ZendrikTest
