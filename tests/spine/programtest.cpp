#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gameprocess.h"
#include "librarystart.h"
#include "testsupport.h"

using namespace ZendrikTest;

TEST(Program, OpensItsWindowAndEndsOnEscape) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  ASSERT_TRUE(game.waitForWindow()) << game.output() << game.errors();
  EXPECT_EQ(game.windowSize(), std::make_pair(800, 600));
  EXPECT_NE(game.output().find("Starting Zendrik ...\n"), std::string::npos) << game.output();
  game.tapKey("Escape");
  EXPECT_EQ(game.waitForExit(), 0);
}

// However long a frame, a press of Escape that comes and goes between two
// polls of the keyboard is not lost.
TEST(Program, AnEscapeTooShortForAPollStillEndsIt) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  ASSERT_TRUE(game.waitForWindow()) << game.output() << game.errors();
  game.flickKey("Escape");
  EXPECT_EQ(game.waitForExit(), 0);
}

TEST(Program, AWrongCommandLineIsRefusedWithItsUsage) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--frobnicate"}, {"--record"}, {"--record", "a.rec", "--replay", "b.rec"}}) {
    GameProcess game(content.path(), {ZENDRIK_BINARY, arguments});
    EXPECT_EQ(game.waitForExit(), 2) << arguments[0];
    EXPECT_NE(game.errors().find("usage: zendrik [--record FILE | --replay FILE]"), std::string::npos) << game.errors();
    EXPECT_EQ(game.output(), "") << "nothing is played";
  }
}

TEST(Program, TheCloseButtonEndsItLikeEscape) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  GameProcess game(content.path());
  ASSERT_TRUE(game.waitForWindow());
  game.pressCloseButton();
  EXPECT_EQ(game.waitForExit(), 0);
}

// The first case fails at once; the second only after the start has been
// tried again for about two seconds, as a display that refuses may yet let it in.
TEST(Program, WithoutADisplaySaysWhyItCannotStart) {
  struct Case {
    const char* display;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "the game library could not be initialised. No display is named: DISPLAY is not set.\n"},
      {":4093", "the game library could not be initialised. No X server runs on display \":4093\" (DISPLAY).\n"},
  };
  ScopedContentDir content(ScopedContentDir::DemoContent);
  for (const Case& c : cases) {
    GameProcess::Options options;
    options.withDisplay = c.display != nullptr;
    ScopedVariable display("DISPLAY", c.display);
    GameProcess game(content.path(), options);
    std::optional<int> status = game.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(game.output(), std::string("Zendrik cannot start: ") + c.message);
  }
}

TEST(Program, KnocksAtTheDoorOfTheDisplayItRunsOn) {
  EXPECT_EQ(Zendrik::findDisplayServer(std::getenv("DISPLAY")), Zendrik::DisplayServer::Running);
}

TEST(Program, EndsWhenAnInterfaceImageIsMissing) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  std::filesystem::remove(content.file("image/gui/bullet.bmp"));
  GameProcess game(content.path());
  EXPECT_EQ(game.waitForExit(), 1);
  // Asked again, the harness still reports the failure.
  EXPECT_EQ(game.waitForExit(), 1);
  EXPECT_NE(game.errors().find("Missing gui picture files."), std::string::npos) << game.errors();
}

// The keyboard set-up changes the locale variables for a moment; what the
// script starts (and the message box program) must still get the player's.
TEST(Program, CommandsOfTheScriptGetThePlayersLocaleVariables) {
  struct Case {
    const char* given;
    const char* seen;
  };
  const Case cases[] = {{nullptr, "LC_ALL=[]"}, {"C.UTF-8", "LC_ALL=[C.UTF-8]"}};
  for (const Case& c : cases) {
    ScopedVariable locale("LC_ALL", c.given);
    ScopedContentDir content(ScopedContentDir::DemoContent);
    writeTextFile(content.file("script/main.fb"),
                  "FUNCTION Main()\nsystem \"echo LC_ALL=[$LC_ALL]\"\nendgame\nEND FUNCTION\n");
    GameProcess game(content.path());
    EXPECT_TRUE(game.waitForOutput(c.seen)) << game.output();
    EXPECT_EQ(game.waitForExit(), 0);
  }
}

// The library takes the whole locale from the environment: under a
// decimal-comma locale a script's 1.5 must still read, and print, as 1.5.
TEST(Program, NumbersOfTheScriptDoNotFollowThePlayersLocale) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  const std::string locales = content.file("locales");
  const std::string build = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  std::filesystem::create_directory(locales);
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "no locale sources to build de_DE.UTF-8 from";
  ScopedVariable path("LOCPATH", locales.c_str());
  ScopedVariable locale("LC_ALL", "de_DE.UTF-8");
  writeTextFile(content.file("script/main.fb"), "FUNCTION Main()\nprint 1.5 * 2, \"\\n\"\nendgame\nEND FUNCTION\n");
  GameProcess game(content.path());
  EXPECT_TRUE(game.waitForOutput("3.000000\n")) << game.output();
  EXPECT_EQ(game.waitForExit(), 0);
}

namespace {
// Which frame rate the status line at the window's top-left shows, found by
// drawing each candidate line the same way and comparing; -1 when none matches.
int shownFrameRate(BITMAP* shot) {
  BITMAP* line = create_bitmap(200, text_height(font));
  int found = -1;
  for (int fps = 0; fps <= 200 && found < 0; ++fps) {
    clear_to_color(line, makecol(0, 0, 0));
    textprintf_ex(line, font, 0, 0, makecol(255, 255, 255), -1, "FPS: %d  Objects: 0", fps);
    bool same = true;
    for (int y = 0; y < line->h && same; ++y)
      for (int x = 0; x < line->w && same; ++x)
        same = (pixelAt(line, x, y).r > 128) == (pixelAt(shot, 20 + x, y).r > 128);
    if (same) found = fps;
  }
  destroy_bitmap(line);
  return found;
}
}  // namespace

TEST(Program, ShowsItsFrameRateOnceFadedIn) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  // A level without a map: the line is read off a black page with no objects.
  writeTextFile(content.file("script/main.fb"), "FUNCTION Main()\nEND FUNCTION\n");
  GameProcess::Options visible;
  visible.program = ZENDRIK_VISIBLE_BINARY;
  GameProcess game(content.path(), visible);
  ASSERT_TRUE(game.waitForWindow());
  // The first rate shown counts a part of a second; the ones after it whole seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  int fps = -1;
  for (int attempt = 0; attempt < 40 && fps <= 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    BITMAP* shot = game.screenshot();
    ASSERT_NE(shot, nullptr);
    fps = shownFrameRate(shot);
    destroy_bitmap(shot);
  }
  EXPECT_GT(fps, 0);
  RecordProperty("fps", fps);
  std::printf("frame rate shown: %d\n", fps);
  game.tapKey("Escape");
  EXPECT_EQ(game.waitForExit(), 0);
}
