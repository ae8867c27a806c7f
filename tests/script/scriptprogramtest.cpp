/*
 * Starts the real game program on small level scripts and judges it from outside, by its printed
 * lines, exit status, error output and screenshots. The scripts are put together from string
 * pieces, and a Level writes one into a content folder and starts the process there. Printed
 * markers tie the two sides together: a test that presses a key or a button first waits for a
 * marker and for the window, so that the input arrives at a known point of the script.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <string>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "gameprocess.h"
#include "testsupport.h"

using namespace ZendrikTest;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// Generous: the sanitizer builds run the game several times slower.
#ifdef ZENDRIK_SLOW_BUILD
constexpr milliseconds exitBound{10000};
#else
constexpr milliseconds exitBound{3000};
#endif

// The test range of the demo, with a hero standing on its ground.
const std::string withHero =
    "DIM HERO\n"
    "FUNCTION PlaceHero()\n"
    "loadMap \"map/range.map\"\n"
    "HERO = addPlayer(0, 7, \"soldier\", \"Hero\", 100, 400)\n"
    "showObject HERO\n"
    "END FUNCTION\n";
// A hidden present over the hero, so that "OnPresent" is raised at once.
const std::string presentOnHero = "addHiddenPresent 80, 380, 80, 140\n";

// The real program in a content folder of the test's own: the demo's
// pictures and sounds with the test's main script.
class Level {
 public:
  // An empty script stands for a missing file: the demo's own main script is removed, so that the
  // game finds none.
  explicit Level(const std::string& mainScript) : content(ScopedContentDir::DemoContent) {
    if (mainScript.empty())
      std::remove(content.file("script/main.fb").c_str());
    else
      writeTextFile(content.file("script/main.fb"), mainScript);
  }
  // The Level keeps the process; the reference is good until the next play() or the Level's end.
  GameProcess& play() {
    game = std::make_unique<GameProcess>(content.path());
    return *game;
  }
  // Waits for the exit; the time from `since` to when it was seen.
  std::optional<milliseconds> exitTime(Clock::time_point since, std::optional<int>& status) {
    // When the bound passes first, `status` is left empty and no time is returned, so a caller can
    // tell a hang from a wrong status.
    status = game->waitForExit(exitBound);
    if (!status) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - since);
  }
  void expectCleanRun() {
    // The game is a process of its own, so a sanitizer report in it shows up only as text in its
    // error output.
    EXPECT_EQ(game->errors().find("ThreadSanitizer"), std::string::npos) << game->errors();
    EXPECT_EQ(game->errors().find("runtime error"), std::string::npos) << game->errors();
  }
  // Declared before the process and so destroyed after it: the folder outlasts the game that runs
  // in it.
  ScopedContentDir content;
  std::unique_ptr<GameProcess> game;
};

std::string mainWith(const std::string& body) { return "FUNCTION Main()\n" + body + "\nEND FUNCTION\n"; }

struct OutputCase {
  const char* name;
  std::string script;
  const char* lastLine;  // null: the level ends the game itself; else Escape once this is out
  std::string printed;   // after "Starting Zendrik ...", to the end
};

}  // namespace

// The whole output is compared for equality, so a changed, added or missing line of the game fails
// a case even when the script itself behaves.
TEST(ScriptProgram, PrintsExactlyTheseLines) {
  // Shared by the three scripts that leave the engine without a Main: no file, a syntax error, and
  // an undefined name inside Main itself.
  const std::string noMain = "Script thread running \nRuntime error: At line 0 : MAIN: Function not found : MAIN\n";
  // A function's own name takes a slot beside its parameters and DIM variables. OnPresent(id)
  // alone has two, too few for the three values of the event; with DIM y it has three, so x lands
  // in the name and y in the variable, which prints "0 80 380". One(a) is likewise called with
  // three values to overflow its two slots.
  const OutputCase cases[] = {
      {"a missing main script", "", "MAIN\n",
       "Script error: Failed to open file. : ./script/main.fb: No such file or directory\n" + noMain +
           "Script thread ended\n"},
      {"a syntax error before Main", "FUNCTION Broken()\nx = (1\nEND FUNCTION\n" + mainWith("endgame"), "MAIN\n",
       "Script error: At line 2 : Syntax error: missing operand for : (\n" + noMain + "Script thread ended\n"},
      {"a name that names nothing, inside a call's brackets, below Main's first statements: none of Main runs",
       mainWith("print \"ran\\n\"\nX = isNull(1, Y)\nendgame"), "MAIN\n",
       "Script error: At line 3 : One or more operands are still in the stack : Y is not defined (no variable, "
       "constant, function or built-in of that name)\n" + noMain + "Script thread ended\n"},
      {"a runtime error in Main, and the game goes on",
       withHero + "FUNCTION One(a)\nEND FUNCTION\n" + mainWith("PlaceHero\n" + presentOnHero + "One 1, 2, 3") +
           "FUNCTION OnPresent(id, x, y)\nprint \"present\\n\"\nendgame\nEND FUNCTION\n",
       nullptr,
       "Script thread running \nadd hidden present 80, 380, 80, 140\n"
       "Runtime error: At line 12 : ONE: Too many parameters : ONE\npresent\nScript thread ended\n"},
      {"an event without a handler", withHero + mainWith("PlaceHero\n" + presentOnHero), "ONPRESENT\n",
       "Script thread running \nadd hidden present 80, 380, 80, 140\nONPRESENT(0): Function not found : ONPRESENT\n"
       "Script thread ended\n"},
      {"a handler with too few slots",
       withHero + mainWith("PlaceHero\n" + presentOnHero) + "FUNCTION OnPresent(id)\nEND FUNCTION\n", "ONPRESENT\n",
       "Script thread running \nadd hidden present 80, 380, 80, 140\nONPRESENT(0): Too many parameters : ONPRESENT\n"
       "Script thread ended\n"},
      {"a handler with fewer parameters but three slots",
       withHero + mainWith("PlaceHero\n" + presentOnHero) +
           "FUNCTION OnPresent(id)\nDIM y\nprint isNull(id), \" \", OnPresent, \" \", y, \"\\n\"\nendgame\nEND FUNCTION\n",
       nullptr, "Script thread running \nadd hidden present 80, 380, 80, 140\n0 80 380\nScript thread ended\n"},
      {"endgame ends the game by itself, and what follows it still runs",
       mainWith("print \"before\\n\"\nendgame\nprint \"after\\n\""), nullptr,
       "Script thread running \nbefore\nafter\nScript thread ended\n"},
      {"print keeps its order with the output of commands",
       mainWith("print \"before \"\nsystem \"echo command\"\nprint \"after\\n\"\nendgame"), nullptr,
       "Script thread running \nbefore command\nafter\nScript thread ended\n"},
      {"presents, missing objects and print formats",
       mainWith("print addHiddenPresent(1, 2, 3, 4) > 0, \"\\n\"\nshowObject 999\nprint \"a\", 1, 2.5, \"\\n\"\n"
                "endgame"),
       nullptr,
       "Script thread running \nadd hidden present 1, 2, 3, 4\n1\nObject not found 999\na12.500000\n"
       "Script thread ended\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level level(c.script);
    GameProcess& game = level.play();
    // These scripts do not end the game, so Escape must. Pressed before the last line is out, it
    // could cut the expected output short.
    if (c.lastLine != nullptr) {
      EXPECT_TRUE(game.waitForOutput(c.lastLine, milliseconds(5000))) << game.output();
      EXPECT_TRUE(game.waitForWindow());
      game.tapKey("Escape");
    }
    EXPECT_EQ(game.waitForExit(exitBound), 0);
    // Read only after the exit, when nothing more can be added to it.
    EXPECT_EQ(game.output(), "Starting Zendrik ...\n" + c.printed);
    level.expectCleanRun();
  }
}

namespace {
// For ItsOwnEndgame the test sends nothing and only waits for the exit.
enum Ending { EscapeKey, CloseButton, ItsOwnEndgame };

struct ShutdownCase {
  const char* name;
  std::string script;  // prints "inside" when it is inside the wait
  Ending ending;
  const char* pipe = nullptr;  // a named pipe made in the content folder, which nobody writes
};

// A map file that never opens: a pipe without a writer.
const char* const blockingMap = "map/pipe.map";
// Must name the same file as blockingMap, which the test turns into a pipe before the game starts.
const std::string loadBlockingMap = "loadMap \"map/pipe.map\"";
// The marker comes out before the loop, so the ending arrives while fighters are being added. The
// long delay keeps Main busy should the loop be done by then.
const std::string addCrowd =
    "DIM i\nFOR i = 1 TO 30000\naddPlayer 1, 12, \"raider\", \"R\", 600, 400\nNEXT\ndelay 600000";

// The marker is the last thing printed before the wait, so seeing it means that the script is at
// the wait or about to enter it.
std::string inMain(const std::string& wait) { return withHero + mainWith("PlaceHero\nprint \"inside\\n\"\n" + wait); }
// Here Main returns at once, and the present placed over the hero raises the event whose handler
// then waits.
std::string inHandler(const std::string& wait) {
  return withHero + mainWith("PlaceHero\n" + presentOnHero) + "FUNCTION OnPresent(id, x, y)\nprint \"inside\\n\"\n" +
         wait + "\nEND FUNCTION\n";
}

const char* endingName(Ending e) { return e == EscapeKey ? "Escape" : e == CloseButton ? "close button" : "endgame"; }
}  // namespace

// Every way the game ends, while the script is inside each kind of wait. The
// time from the key (or from the marker, for endgame) to the exit is printed.
TEST(ScriptShutdown, EveryEndingLeavesPromptlyWithStatusZero) {
  ScopedVariable boxesStayUp("ZENDRIK_MESSAGE_UNTIL", "/nonexistent/zendrik-box-closed");
  const ShutdownCase cases[] = {
      {"delay in Main", inMain("delay 600000\nprint \"after\\n\""), EscapeKey},
      {"delay in a handler", inHandler("delay 600000"), CloseButton},
      {"fadeIn in Main", inMain("fadeIn"), CloseButton},
      {"fadeOut in a handler", inHandler("fadeOut"), EscapeKey},
      {"say in Main", inMain("say HERO, \"Listen.\""), EscapeKey},
      {"robotSay in a handler", inHandler("robotSay \"Listen.\""), CloseButton},
      {"waitForPlayerAction in Main", inMain("playerDoMove HERO, 1900, 0\nwaitForPlayerAction HERO"), EscapeKey},
      {"a busy loop in Main", inMain("WHILE 1\nWEND"), EscapeKey},
      {"a busy loop in a handler", inHandler("WHILE 1\nWEND"), CloseButton},
      {"a system command in Main", inMain("system \"sleep 3\""), EscapeKey},
      {"a map that blocks in Main", inMain(loadBlockingMap), EscapeKey, blockingMap},
      {"a map that blocks in a handler", inHandler(loadBlockingMap), CloseButton, blockingMap},
      {"30,000 fighters added in Main", inMain(addCrowd), EscapeKey},
      {"a message box in Main", inMain("message \"Nobody clicks.\""), CloseButton},
      {"endgame, then a delay", inMain("endgame\ndelay 600000\nprint \"after\\n\""), ItsOwnEndgame},
      {"endgame, then a busy loop", inHandler("endgame\nWHILE 1\nWEND"), ItsOwnEndgame},
  };
  for (const ShutdownCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level level(c.script);
    if (c.pipe != nullptr) {
      // Made before play(), as the script loads the map right after its marker.
      ASSERT_EQ(mkfifo(level.content.file(c.pipe).c_str(), 0600), 0);
    }
    GameProcess& game = level.play();
    bool ready = game.waitForOutput("inside\n", milliseconds(10000));
    // A window is needed only where a key or the close button is used. A game that never gets
    // ready fails its own case and the loop goes on with the others.
    if (!ready || (c.ending != ItsOwnEndgame && !game.waitForWindow())) {
      ADD_FAILURE() << game.output();
      continue;
    }
    // For endgame the time runs from here, where the marker was seen; for the other endings it is
    // taken again just before the input.
    Clock::time_point pressed = Clock::now();
    if (c.ending != ItsOwnEndgame) {
      std::this_thread::sleep_for(milliseconds(150));  // well inside the wait
      pressed = Clock::now();
    }
    // Escape is held until the exit, so that the time runs from the press.
    if (c.ending == EscapeKey) game.keyDown("Escape");
    if (c.ending == CloseButton) game.pressCloseButton();
    std::optional<int> status;
    std::optional<milliseconds> took = level.exitTime(pressed, status);
    // Released before the assertion below, which leaves the test on failure and would otherwise
    // leave the key down on the display.
    if (c.ending == EscapeKey) game.keyUp("Escape");
    ASSERT_TRUE(took.has_value()) << "no exit: " << game.output();
    EXPECT_EQ(status, 0);
    // Where a print follows the wait, it must have run: the ending cuts the delay short and lets
    // the script go on to its end. This holds for the delay in Main and for the delay after
    // endgame.
    if (c.script.find("print \"after") != std::string::npos) {
      EXPECT_NE(game.output().find("after\n"), std::string::npos) << game.output();
    }
    level.expectCleanRun();
    std::printf("shutdown | %-32s | %-12s | %5lld ms\n", c.name, endingName(c.ending),
                static_cast<long long>(took->count()));
  }
}

namespace {
// Whether the process `pid` has ended: gone, or a zombie that nobody has
// reaped yet (the parent it was handed to may never do so).
bool hasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // No file or an empty one means that the process is gone.
  if (!std::getline(stat, line)) return true;
  // The line reads like "4711 (sleep) S 1 ...", with the state after the name. The name may hold
  // spaces and brackets of its own, so the last closing bracket is the one that ends it; "4711
  // (sleep) Z 1 ..." then matches ") Z" and counts as ended.
  size_t name = line.rfind(')');
  return name == std::string::npos || line.compare(name, 3, ") Z") == 0;
}

bool endsWithin(pid_t pid, milliseconds bound) {
  for (Clock::time_point end = Clock::now() + bound; Clock::now() < end; std::this_thread::sleep_for(milliseconds(20)))
    if (hasEnded(pid)) return true;
  // A last look after the bound, for an end that came during the final sleep.
  return hasEnded(pid);
}

pid_t pidWrittenTo(const std::string& file, milliseconds bound) {
  for (Clock::time_point end = Clock::now() + bound; Clock::now() < end; std::this_thread::sleep_for(milliseconds(20))) {
    // Opened anew each round: the file may not exist yet, or the shell may have created it without
    // having written the number.
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
  }
  // Means that no id came in time. Callers must not pass it to kill(), where 0 stands for the
  // caller's whole process group.
  return 0;
}
}  // namespace

// A command of `system` still running when the player leaves ends with the
// game, and so does what it started; the script waiting for it then ends too.
TEST(ScriptShutdown, CommandsOfSystemEndWithTheGame) {
  // Both sleeps last 613 seconds, far beyond the bounds here, so one that ends in time was ended
  // from outside. In the first, exec puts the sleep in the shell's place under the same id, so $$
  // names the sleep; in the second, $! names the background job while the shell waits for it.
  struct CommandCase {
    const char* name;
    const char* command;  // writes the id of its sleep to sleep.pid
  };
  const CommandCase cases[] = {
      {"the command itself", "sh -c 'echo $$ > sleep.pid; exec sleep 613'"},
      {"a job it started in the background", "sleep 613 & echo $! > sleep.pid; wait"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The command stands inside a double-quoted string of the script, so it may use single quotes
    // only.
    Level level(inMain(std::string("system \"") + c.command + "\""));
    GameProcess& game = level.play();
    ASSERT_TRUE(game.waitForOutput("inside\n", milliseconds(10000))) << game.output();
    ASSERT_TRUE(game.waitForWindow());
    // The command writes to a relative path, which lands in the content folder because the game
    // runs there.
    pid_t sleeper = pidWrittenTo(level.content.file("sleep.pid"), milliseconds(5000));
    ASSERT_GT(sleeper, 0);
    game.keyDown("Escape");
    EXPECT_EQ(game.waitForExit(exitBound), 0);
    game.keyUp("Escape");
    EXPECT_EQ(game.output().find("The script did not end"), std::string::npos) << game.output();
    EXPECT_TRUE(endsWithin(sleeper, milliseconds(2000))) << "the command outlived the game";
    // After a failure the sleep would stay behind for minutes, so it is killed here.
    if (!hasEnded(sleeper)) kill(sleeper, SIGKILL);
    level.expectCleanRun();
  }
}

// The hero starts at x 100 and walks right onto the present at 160 while Main is still in its
// delay. The event has to be kept until Main returns, and the order of the two printed lines shows
// that it was.
TEST(ScriptEvents, APresentTouchedWithTheKeyboardReachesOnPresentAfterMainHasReturned) {
  Level level(withHero + mainWith("PlaceHero\nbox = addPresent(\"medkit\", 160, 495)\n"
                                  "print \"box \", box, \" \", 160, \" \", 495, \"\\n\"\ndelay 2500\n"
                                  "print \"Main returned\\n\"") +
              "FUNCTION OnPresent(id, x, y)\nprint \"present \", id, \" \", x, \" \", y, \"\\n\"\nendgame\n"
              "END FUNCTION\n");
  GameProcess& game = level.play();
  ASSERT_TRUE(game.waitForOutput("box "));
  ASSERT_TRUE(game.waitForWindow());
  std::this_thread::sleep_for(milliseconds(300));  // the hero has landed
  game.keyDown("d");
  std::this_thread::sleep_for(milliseconds(1200));
  game.keyUp("d");
  EXPECT_EQ(game.waitForExit(exitBound), 0);
  std::string out = game.output();
  // The script prints a line like "box 7 160 495". Reading starts behind the four characters of
  // "box " and stops at the next space, so the id is "7" and the line to look for is "present 7
  // 160 495".
  std::istringstream box(out.substr(out.find("box ") + 4));
  std::string id;
  box >> id;
  EXPECT_TRUE(printedInOrder(out, {"Main returned\n", "present " + id + " 160 495\n"})) << out;
  // The second search starts one character past the first hit, so it finds only a repeated event.
  EXPECT_EQ(out.find("present ", out.find("present ") + 1), std::string::npos) << "once: " << out;
  level.expectCleanRun();
}

// With a health of 1 the hero should fall to the first hit. The rival stands 140 to his right and
// is told to fire up to sixty times, so that single misses do not matter; OnKill must then name
// the hero.
TEST(ScriptEvents, AShotOrderedByTheScriptRaisesOnKill) {
  Level level(withHero + mainWith("PlaceHero\nsetPlayerHealth HERO, 1\n"
                                  "rival = addPlayer(1, 9, \"raider\", \"Rival\", 240, 400)\n"
                                  "showObject rival\nsetPlayerAIMode rival, 1\naddPlayerWeapon rival, 2, 100\nswitchWeapon rival, 2\n"
                                  "delay 500\nprint \"hero \", HERO, \"\\n\"\n"
                                  "FOR i = 1 TO 60\nplayerDoAim rival, playerY(HERO), playerX(HERO)\nplayerDoFire rival, playerX(HERO), playerY(HERO)\ndelay 100\nNEXT") +
              "FUNCTION OnKill(id, x, y)\nprint \"killed \", id, \"\\n\"\nendgame\nEND FUNCTION\n");
  GameProcess& game = level.play();
  // This wait covers the whole run, from the start of the program through the shots, and so is
  // longer than exitBound.
  EXPECT_EQ(game.waitForExit(milliseconds(20000)), 0);
  std::string out = game.output();
  size_t hero = out.find("hero ");
  ASSERT_NE(hero, std::string::npos) << out;
  // For "hero 12" and a line end, the id starts five characters in and runs up to the line end,
  // which gives "12".
  std::string id = out.substr(hero + 5, out.find('\n', hero) - hero - 5);
  EXPECT_NE(out.find("killed " + id + "\n"), std::string::npos) << out;
  level.expectCleanRun();
}

// The same key is pressed twice, once under the lock and once after it. The script prints the
// hero's x around both, so the first press must leave it unchanged and the second must move it.
// The opening delay lets the hero land before the first reading.
TEST(ScriptEvents, LockControlDropsTheKeyboard) {
  Level level(withHero + mainWith("PlaceHero\ndelay 500\nlockControl 1\nprint \"locked \", playerX(HERO), \"\\n\"\n"
                                  "delay 1500\nprint \"still \", playerX(HERO), \"\\n\"\nlockControl 0\n"
                                  "print \"free\\n\"\ndelay 1500\nprint \"walked \", playerX(HERO), \"\\n\"\nendgame"));
  GameProcess& game = level.play();
  ASSERT_TRUE(game.waitForOutput("locked "));
  ASSERT_TRUE(game.waitForWindow());
  game.keyDown("d");
  ASSERT_TRUE(game.waitForOutput("still "));
  game.keyUp("d");
  ASSERT_TRUE(game.waitForOutput("free\n"));
  // The game polls the keyboard once a frame: a release and a new press within
  // one frame would look to it like the key held through the lock, whose press
  // was dropped.
  std::this_thread::sleep_for(milliseconds(200));
  game.keyDown("d");
  ASSERT_TRUE(game.waitForOutput("walked "));
  game.keyUp("d");
  EXPECT_EQ(game.waitForExit(exitBound), 0);
  int locked = 0, still = 0, walked = 0;
  std::string out = game.output();
  // The waits above have seen all three markers, so each find() gives a real offset into the text.
  std::sscanf(out.c_str() + out.find("locked "), "locked %d", &locked);
  std::sscanf(out.c_str() + out.find("still "), "still %d", &still);
  std::sscanf(out.c_str() + out.find("walked "), "walked %d", &walked);
  EXPECT_EQ(still, locked) << out;
  // From 100, for example, he must have reached at least 121, which a small shift would not do.
  EXPECT_GT(walked, still + 20) << out;
  level.expectCleanRun();
}

// The script holds each state for a while after its marker, so that a screenshot can catch it:
// black before fadeIn, the plain sky after it, then the robot with his speech.
TEST(ScriptScreen, AFadeAndTheRobotsSpeechReachTheWindow) {
  Level level(withHero + mainWith("PlaceHero\nprint \"dark\\n\"\ndelay 800\nfadeIn\nprint \"faded\\n\"\ndelay 800\n"
                                  "showRobot 1\nrobotSay \"Welcome to the range.\""));
  GameProcess& game = level.play();
  ASSERT_TRUE(game.waitForOutput("dark\n"));
  ASSERT_TRUE(game.waitForWindow());
  const int skyX = 600, skyY = 300;  // open sky of the range, clear of the bar and the robot
  BITMAP* shot = game.screenshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(pixelAt(shot, skyX, skyY), (Rgb{0, 0, 0}));
  destroy_bitmap(shot);
  ASSERT_TRUE(game.waitForOutput("faded\n"));
  shot = game.screenshot();
  // Serves below as the measure for what the box and the robot cover.
  Rgb sky = pixelAt(shot, skyX, skyY);
  destroy_bitmap(shot);
  EXPECT_TRUE(sky.b > 150 && sky.b > sky.r) << sky.r << " " << sky.g << " " << sky.b;
  // Outlasts the script's second delay, so that the speech is up. Nobody clicks it away, so it
  // stays until Escape.
  std::this_thread::sleep_for(milliseconds(1200));
  shot = game.screenshot();
  // The box sits right of the robot, its bottom at the robot's middle; its
  // bubble darkens the sky it covers.
  int darkened = 0;
  // Takes 43 samples, from x 90 to 258, and counts those with less than half the sky's blue: under
  // 100 for a sky of 200. At least 21 must be that dark, which leaves room for light letters on
  // the line.
  for (int x = 90; x < 260; x += 4) darkened += pixelAt(shot, x, 176).b < sky.b / 2;
  EXPECT_GT(darkened, 20);
  EXPECT_FALSE(pixelAt(shot, 42, 210) == sky) << "the robot";
  destroy_bitmap(shot);
  game.tapKey("Escape");
  EXPECT_EQ(game.waitForExit(exitBound), 0);
  level.expectCleanRun();
}
