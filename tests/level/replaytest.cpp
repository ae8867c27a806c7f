// A game played in the real window with the real devices, recorded, and then
// played back without a window and in the window: the same lines, the same
// world at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;
using std::chrono::milliseconds;

namespace {

// A hero, a raider who fights back by himself, and a report every half second.
const std::string fightLevel =
    "DIM HERO\nDIM FOE\n"
    "FUNCTION Main()\n"
    "loadMap \"map/range.map\"\n"
    "HERO = addPlayer(0, 7, \"soldier\", \"Hero\", 300, 400)\n"
    "showObject HERO\naddPlayerWeapon HERO, 2, 60\nswitchWeapon HERO, 2\n"
    "FOE = addPlayer(1, 12, \"raider\", \"Foe\", 700, 400)\n"
    "showObject FOE\naddPlayerWeapon FOE, 1, 60\nswitchWeapon FOE, 1\n"
    "fadeIn\n"
    "DO\ndelay 500\nprint \"hero \", playerX(HERO), \" foe \", playerX(FOE), \"\\n\"\nLOOP\n"
    "END FUNCTION\n"
    "FUNCTION OnKill(id, x, y)\nprint \"down \", id, \" at \", x, \" \", y, \"\\n\"\nEND FUNCTION\n";

// A hero who walks a little way east ends the level, by its script.
const std::string walkLevel =
    "DIM HERO\nFUNCTION Main()\nloadMap \"map/range.map\"\n"
    "HERO = addPlayer(0, 7, \"soldier\", \"Hero\", 200, 400)\nshowObject HERO\nfadeIn\nprint \"walk east\\n\"\n"
    "WHILE playerX(HERO) < 240\ndelay 100\nWEND\nprint \"arrived\\n\"\nfadeOut\nendgame\nEND FUNCTION\n";

std::string lastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}
// Plays the recording `file` of the game that printed `played` back without
// a window and in the window.
void expectTheSamePlayedBack(const ScopedContentDir& content, const std::string& file, const std::string& played) {
  const std::string headless =
      runCommand("'" ZENDRIK_LEVEL_BINARY "' --content '" + content.path() + "' --no-world --replay '" + file + "'");
  EXPECT_EQ(headless, played);
  GameProcess replayed(content.path(), {ZENDRIK_BINARY, {"--replay", file}});
  ASSERT_EQ(replayed.waitForExit(), 0) << replayed.output() << replayed.errors();
  EXPECT_EQ(replayed.levelOutput(), played);
}
}  // namespace

TEST(Replay, AGameRecordedInTheWindowPlaysBackTheSameWithAndWithoutIt) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  writeTextFile(content.file("script/main.fb"), fightLevel);
  const std::string recording = content.file("fight.rec");

  GameProcess recorded(content.path(), {ZENDRIK_BINARY, {"--record", recording}});
  ASSERT_TRUE(recorded.waitForWindow()) << recorded.output() << recorded.errors();
  ASSERT_TRUE(recorded.waitForOutput("hero ")) << recorded.output();
  recorded.moveMouse(600, 380);
  recorded.keyDown("d");
  recorded.mouseDown();
  std::this_thread::sleep_for(milliseconds(1200));
  recorded.mouseUp();
  recorded.keyUp("d");
  recorded.tapKey("w");
  recorded.moveMouse(200, 300);
  recorded.click();
  std::this_thread::sleep_for(milliseconds(600));
  recorded.flickKey("Escape");
  ASSERT_EQ(recorded.waitForExit(), 0) << recorded.output() << recorded.errors();
  const std::string played = recorded.levelOutput();
  ASSERT_EQ(lastLine(played).rfind("World digest: ", 0), 0u) << played;
  const std::string file = readTextFile(recording);
  EXPECT_NE(file.find(" key down D\n"), std::string::npos) << file;
  EXPECT_NE(file.find(" button left down\n"), std::string::npos) << file;
  EXPECT_NE(file.find(" key down ESC\n"), std::string::npos) << file;

  expectTheSamePlayedBack(content, recording, played);
}

// The script ends the game in its turn after the last frame; so it does again.
TEST(Replay, AGameItsScriptEndedEndsTheSameWhenPlayedBack) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  writeTextFile(content.file("script/main.fb"), walkLevel);
  const std::string recording = content.file("walk.rec");
  GameProcess recorded(content.path(), {ZENDRIK_BINARY, {"--record", recording}});
  ASSERT_TRUE(recorded.waitForWindow()) << recorded.output() << recorded.errors();
  ASSERT_TRUE(recorded.waitForOutput("walk east\n")) << recorded.output();
  recorded.keyDown("d");
  ASSERT_EQ(recorded.waitForExit(), 0) << recorded.output() << recorded.errors();
  recorded.keyUp("d");
  const std::string played = recorded.levelOutput();
  ASSERT_NE(played.find("arrived\n"), std::string::npos) << played;
  expectTheSamePlayedBack(content, recording, played);
}
