// Bad input through the real program: for each row a copy of the demo's
// content with one thing broken, the game run on the test's display, and what
// the player or author sees (a line of output or a message box) and how the
// game carries on: it goes on (still running a second later, then ends
// cleanly when its window is closed) or it ends with its own status. Nothing
// may crash, hang or draw a sanitizer report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "digest.h"
#include "gameprocess.h"
#include "recording.h"
#include "testsupport.h"

using namespace ZendrikTest;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

namespace {

#ifdef ZENDRIK_SLOW_BUILD
// The longest wait for the expected texts, and again for the exit. Waiting stops as soon as the
// texts are there, so a long bound costs time mainly in a row that fails.
constexpr milliseconds startBound{60000};
#else
constexpr milliseconds startBound{20000};
#endif
// A row whose game goes on spends this whole second, since it passes by the game not ending.
constexpr milliseconds stillRunning{1000};
// Marks a row whose game does not end by itself. A process's exit status lies between 0 and 255,
// so -1 cannot be mistaken for one.
constexpr int goesOn = -1;

// A content folder under the test's build folder: the demo's, then broken.
class Content {
 public:
  // The path is made absolute so that it still names the same folder for a process started
  // elsewhere.
  explicit Content(const std::string& name) : dir(fs::absolute("content/" + name).string()) {
    // Clears what an interrupted earlier run may have left, so that a file added by an old
    // breakage cannot mix with the fresh copy.
    fs::remove_all(dir);
    fs::create_directories(dir);
    copyDemoContent(dir);
  }
  ~Content() { fs::remove_all(dir); }
  std::string file(const std::string& relative) const { return dir + "/" + relative; }
  void write(const std::string& relative, const std::string& text) const { writeTextFile(file(relative), text); }
  // Takes a single file or a whole folder such as "sound", and does nothing when the name does not
  // exist.
  void remove(const std::string& relative) const { fs::remove_all(file(relative)); }
  const std::string& path() const { return dir; }

 private:
  std::string dir;
};

using Breakage = std::function<void(const Content&)>;

// One bad input: how to break the content, what must then be seen, and how the game must carry on.
// A row that names no status expects the game to go on.
struct Row {
  const char* name;
  Breakage breakage;
  std::vector<std::string> seen;  // each in the output or a message box
  int status = goesOn;            // or the status the game ends with by itself
  std::vector<std::string> arguments = {};
};

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and a failing row can be repeated. The text may hold zero bytes, which is why it is built by
// length.
std::string bytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(count, '\0');
  for (char& c : text) c = static_cast<char>(random() & 0xff);
  return text;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The text of a message box, as the stand-in for the box reports it.
std::string box(const std::string& text) { return "-center " + text; }

// Proof that the script went on past the bad input.
const std::string wentOn = "still here\n";

// A level: the range, a hero of `role` with a rifle who fires once, faded
// in so that every frame is drawn; then `body`, then the proof.
std::string level(const std::string& body, const std::string& role = "soldier") {
  // The body lands inside Main, so it can hold statements but no functions. A row that needs a
  // handler appends it to the returned text, after END FUNCTION. The proof is the last statement,
  // so it is printed only once every statement of the body has been passed.
  return "DIM HERO\nFUNCTION Main()\nloadMap \"map/range.map\"\n"
         "HERO = addPlayer(0, 7, \"" + role + "\", \"Hero\", 300, 400)\n"
         "showObject HERO\naddPlayerWeapon HERO, 2, 30\nswitchWeapon HERO, 2\n"
         "fadeIn\nplayerDoFire HERO, 700, 400\n" + body + "\nprint \"still here\\n\"\nEND FUNCTION\n";
}

// The script is captured by value, because the breakage runs later, from play, when the argument
// it was made from is gone. The other makers of breakages here capture by value for the same
// reason.
Breakage withScript(const std::string& script) {
  return [script](const Content& c) { c.write("script/main.fb", script); };
}

// The level loads map/bad.map, written as `map`.
Breakage withMap(const std::string& map) {
  // The script loads the good range first and the bad map second, so the bad one is met by a game
  // already running with a hero in it. The delay keeps the script waiting after the load before it
  // prints the proof.
  return [map](const Content& c) {
    c.write("map/bad.map", map);
    c.write("script/main.fb", level("loadMap \"map/bad.map\"\ndelay 500"));
  };
}

// The soldier's animation description replaced by `description`.
Breakage withAnimation(const std::string& description) {
  // The hero made by the level has the role soldier, so creating it is what brings the replaced
  // description into use.
  return [description](const Content& c) {
    c.write("image/role/soldier/config.dat", description);
    c.write("script/main.fb", level("delay 500"));
  };
}

// Removes a file or folder, then writes the level as main script. An empty script leaves the main
// script alone, which the row that removes script/main.fb needs: writing the level would put the
// file back.
Breakage without(const std::string& file, const std::string& script = level("delay 500")) {
  return [file, script](const Content& c) {
    c.remove(file);
    if (!script.empty()) c.write("script/main.fb", script);
  };
}

// Words that mark a sanitizer's report. The search is case-sensitive, so the undefined behaviour
// sanitizer's "runtime error" does not match the "Runtime error: " that the game prints for a
// script.
const char* sanitizerReports[] = {"AddressSanitizer", "LeakSanitizer", "runtime error", "ThreadSanitizer"};

// Looks through both streams, so a row need not say which one carries its text. Each text may
// stand anywhere, and their order is not checked.
bool allSeen(const GameProcess& game, const Row& row) {
  std::string everything = game.output() + game.errors();
  for (const std::string& text : row.seen)
    if (everything.find(text) == std::string::npos) return false;
  return true;
}

// Polls every 50 milliseconds until the texts are there or the bound has passed. It does not ask
// whether the game still runs, so the output of a game that has already ended counts as well, and
// a text that never comes costs the full bound.
bool waitUntilAllSeen(const GameProcess& game, const Row& row) {
  auto deadline = std::chrono::steady_clock::now() + startBound;
  while (!allSeen(game, row)) {
    // The steady clock is not moved by changes to the system time, so the bound keeps its length.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
}

// Plays one row from start to end: break a fresh copy, start the game in it, wait for the texts,
// then check how the game carries on. The checks are EXPECT, not ASSERT, so a failure still lets
// the later checks and the following rows run; the trace adds the row's name to each failure.
void play(const Row& row) {
  SCOPED_TRACE(row.name);
  std::string folderName = row.name;
  // Makes a plain folder name of the row's title: "the bar's picture missing" becomes
  // "the-bar-s-picture-missing". The cast is needed because isalnum is undefined for a negative
  // char.
  for (char& c : folderName)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  // Declared before the game, so it is destroyed after it: the folder is deleted only once the
  // process object is gone.
  Content content(folderName);
  row.breakage(content);
  GameProcess game(content.path(), {ZENDRIK_BINARY, row.arguments});
  EXPECT_TRUE(waitUntilAllSeen(game, row)) << game.output() << game.errors();
  if (row.status == goesOn) {
    // The game is watched before its window is closed, so an exit found here is one that nobody
    // asked for.
    EXPECT_FALSE(game.waitForExit(stillRunning)) << "the game ended: " << game.output() << game.errors();
    game.pressCloseButton();
    EXPECT_EQ(game.waitForExit(startBound), 0) << game.output() << game.errors();
  } else {
    EXPECT_EQ(game.waitForExit(startBound), row.status) << game.output() << game.errors();
  }
  // Searched after the wait for the exit, because the leak sanitizer writes its report as the
  // process ends.
  for (const char* report : sanitizerReports) EXPECT_EQ(game.errors().find(report), std::string::npos) << game.errors();
}

// Width 2000, height 600 and three colour values. It stops just before the number of pieces, which
// each row adds itself, truthfully or not.
const std::string rangeHeader = "0 2000 600 96 148 206 ";
// One valid piece record with its line end, so that rows can string several together and put the
// broken one at a known place.
const std::string ground = "ground.bmp 1 0 0 520 0 0 0 0\n";
// Expected both when no header can be read and when its sizes are refused, so these rows share it.
const std::string noHeader = "Map file map/bad.map has no valid header";

}  // namespace

// A refused header rejects the map as a whole, while a bad record is named by its number, counted
// from 1: three good records under a count of 2147483647 give a complaint about record 4. Odd
// colours, a negative count and unknown types have no message to wait for; those rows ask only
// that the script goes on.
TEST(Catalogue, Maps) {
  const Row rows[] = {
      {"missing map",
       without("map/bad.map", level("loadMap \"map/bad.map\"")),
       {"Cannot open map file map/bad.map: No such file or directory\n", wentOn}},
      {"empty map", withMap(""), {noHeader, wentOn}},
      {"binary map", withMap(bytes(4096, 1)), {noHeader, wentOn}},
      {"map wider than the largest", withMap("0 40000 600 96 148 206 1\n" + ground), {noHeader, wentOn}},
      {"map of no height", withMap("0 2000 0 96 148 206 1\n" + ground), {noHeader, wentOn}},
      {"map too large in all", withMap("0 32768 32768 96 148 206 1\n" + ground), {noHeader, wentOn}},
      {"map size beyond int", withMap("0 99999999999 600 96 148 206 1\n" + ground), {noHeader, wentOn}},
      {"colours out of range", withMap("0 2000 600 -5 999 2147483647 1\n" + ground), {wentOn}},
      {"negative count", withMap(rangeHeader + "-5\n" + ground), {wentOn}},
      {"huge count",
       withMap(rangeHeader + "2147483647\n" + repeated(ground, 3)),
       {"Map file map/bad.map: piece record 4 cannot be read", wentOn}},
      {"record cut short",
       withMap(rangeHeader + "3\n" + ground + ground + "ground.bmp 1 0 0"),
       {"Map file map/bad.map: piece record 3 cannot be read", wentOn}},
      {"record of words",
       withMap(rangeHeader + "2\n" + ground + "ground.bmp one zero 0 520 0 0 0 0\n"),
       {"piece record 2 cannot be read", wentOn}},
      {"piece whose picture is missing",
       withMap(rangeHeader + "2\n" + ground + "nosuch.bmp 1 0 400 520 0 0 0 0\n"),
       {box("Failed to load bitmap image/object/nosuch.bmp"), wentOn}},
      {"pieces far outside the map, within reach",
       withMap(rangeHeader + "4\n" + ground + "ground.bmp 1 0 16000000 520 0 0 0 0\n" +
               "crate.bmp 1 0 -16000000 -16000000 0 0 0 0\nwall.bmp 1 1 -3000 90000 0 0 0 0\n"),
       {wentOn}},
      {"piece beyond reach",
       withMap(rangeHeader + "2\n" + ground + "ground.bmp 1 0 2147483647 520 0 0 0 0\n"),
       {"piece record 2 cannot be read or lies too far out", wentOn}},
      {"piece of unknown type and layer",
       withMap(rangeHeader + "2\n" + ground + "crate.bmp 99 -7 400 472 0 0 0 0\n"),
       {wentOn}},
  };
  // Each row has its own folder and its own process, so nothing a broken row does carries over to
  // the next.
  for (const Row& row : rows) play(row);
}

namespace {
// An action begins with its number, its frame rate and, at the end of the line, its sheet and
// number of frames. Each frame follows as left, top, right and bottom on the sheet, here two
// frames of 36 by 60 side by side.
const std::string walkAction = "0 3 1 image/role/soldier/sheet.bmp 2\n0 0 36 60\n36 0 72 60\n";
// Action 3 with a single frame, taken from the row of the sheet below the walking frames.
const std::string deathAction = "3 4 0 image/role/soldier/sheet.bmp 1\n0 60 36 120\n";

// Frame lines that go through eight columns and start again: frame 7 spans 252 to 288, and frame 8
// is back at 0 to 36. However many are asked for, the rectangles stay within 288 pixels.
std::string frames(int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += std::to_string(i % 8 * 36) + " 0 " + std::to_string(i % 8 * 36 + 36) + " 60\n";
  return all;
}
}  // namespace

// The number that opens a description is its count of actions. With a count of 2 and only the walk
// given, the file ends before its last action; with a frame count larger than the lines that
// follow, it ends inside that action. 25 frames are all present in the file, so there the
// complaint is about the table, which keeps 20. A missing, empty or binary description has no
// message to wait for.
TEST(Catalogue, Animations) {
  const Row rows[] = {
      {"animation description missing", without("image/role/soldier/config.dat"), {wentOn}},
      {"animation description empty", withAnimation(""), {wentOn}},
      {"animation description binary", withAnimation(bytes(2048, 2)), {wentOn}},
      {"animation cut before an action",
       withAnimation("2\n" + walkAction),
       {box("animation description image/role/soldier/config.dat ends before its last action"), wentOn}},
      {"animation cut inside an action",
       withAnimation("2\n" + walkAction + "3 4 0 image/role/soldier/sheet.bmp 3\n0 60"),
       {box("animation description image/role/soldier/config.dat ends inside action 3"), wentOn}},
      {"more frames than the table holds",
       withAnimation("2\n0 3 1 image/role/soldier/sheet.bmp 25\n" + frames(25) + deathAction),
       {box("action 0 of image/role/soldier/sheet.bmp has 25 frames; only the first 20 are kept"), wentOn}},
      {"a huge frame count",
       withAnimation("2\n0 3 1 image/role/soldier/sheet.bmp 2147483647\n" + frames(3)),
       {"ends inside action 0", wentOn}},
      {"a huge action count",
       withAnimation("2147483647\n" + walkAction + deathAction),
       {"ends before its last action", wentOn}},
      {"rectangles outside the sheet",
       withAnimation("2\n0 3 1 image/role/soldier/sheet.bmp 3\n0 0 36 60\n250 100 400 900\n-50 -50 10 10\n" +
                     deathAction),
       {box("failed to create sub bitmap for image/role/soldier/sheet.bmp"), wentOn}},
      {"rectangles of no size or upside down",
       withAnimation("2\n0 3 1 image/role/soldier/sheet.bmp 2\n10 10 10 10\n36 60 0 0\n" + deathAction),
       {box("failed to create sub bitmap for image/role/soldier/sheet.bmp"), wentOn}},
      {"extreme frame rate",
       withAnimation("2\n0 2147483647 1 image/role/soldier/sheet.bmp 1\n0 0 36 60\n"
                     "3 -2147483648 0 image/role/soldier/sheet.bmp 1\n0 60 36 120\n"),
       {wentOn}},
      {"sheet missing",
       without("image/role/soldier/sheet.bmp"),
       {box("failed to load bitmap: image/role/soldier/sheet.bmp"), wentOn}},
  };
  for (const Row& row : rows) play(row);
}

// A missing picture or sound shows a box and the game goes on, except for the bar's pictures,
// without which it ends with status 1. The row with the unknown role removes nothing, as there is
// no folder of that name: its fault comes from the role passed to level. Where a whole folder is
// gone, the row waits for just one or two of the files it held.
TEST(Catalogue, Pictures) {
  const Row rows[] = {
      {"role folder missing",
       without("image/role/soldier"),
       {box("Failed to load bitmap image/role/soldier/gun.bmp"), wentOn}},
      {"an unknown role",
       without("image/role/none", level("delay 500", "no such role")),
       {box("Failed to load bitmap image/role/no such role/gun.bmp"), wentOn}},
      {"weapon picture missing",
       without("image/role/soldier/gun.bmp"),
       {box("Failed to load bitmap image/role/soldier/gun.bmp"), wentOn}},
      {"present picture missing",
       without("image/object/ammo.bmp", level("addPresent \"ammo\", 500, 400")),
       {box("Failed to load bitmap image/object/ammo.bmp"), wentOn}},
      {"the bar's picture missing", without("image/gui/back.bmp"), {box("Missing gui picture files.")}, 1},
      {"the bar's bullet missing", without("image/gui/bullet.bmp"), {box("Missing gui picture files.")}, 1},
      {"the robot's picture missing",
       without("image/gui/ib.bmp", level("showRobot 1\nrobotSay \"Hello\"")),
       {box("Failed to load bitmap ./image/gui/ib.bmp"), wentOn}},
      {"a sound missing",
       without("sound/weapons/m4a1_unsil-1.wav"),
       {box("failed to load sample file sound/weapons/m4a1_unsil-1.wav."), wentOn}},
      {"every sound missing",
       without("sound"),
       {box("failed to load sample file sound/weapons/p228-1.wav."),
        box("failed to load sample file sound/weapons/explode3.wav."), wentOn}},
      {"a sound that is no sound",
       [](const Content& c) {
         // The file exists and can be opened but holds noise. The message expected is the same as
         // for a missing sound.
         c.write("sound/weapons/explode3.wav", bytes(3000, 3));
         c.write("script/main.fb", level("delay 500"));
       },
       {box("failed to load sample file sound/weapons/explode3.wav."), wentOn}},
      {"a picture that is no picture",
       [](const Content& c) {
         // BM are the two letters a BMP file begins with, so the file passes a check of its
         // signature and the failure has to come from what follows.
         c.write("image/object/crate.bmp", "BM" + bytes(3000, 4));
         c.write("script/main.fb", level("delay 500"));
       },
       {box("Failed to load bitmap image/object/crate.bmp"), wentOn}},
  };
  for (const Row& row : rows) play(row);
}

namespace {
// A main function alone, without map or hero, for scripts whose own text is the test. It adds no
// proof line; a row that expects one prints it itself.
std::string mainWith(const std::string& body) { return "FUNCTION Main()\n" + body + "\nEND FUNCTION\n"; }

// All blocks are opened before the first is closed, so the nesting really reaches `depth`: a depth
// of 2 gives IF, IF, END IF, END IF.
std::string nestedIfs(int depth) { return mainWith(repeated("IF 1 THEN\n", depth) + repeated("END IF\n", depth)); }

// Writes a main script of `size` bytes on one line, at test time.
Breakage withLongLine(size_t size) {
  return [size](const Content& c) {
    // Only the size is captured, so the text exists just while its row is being set up. The row's
    // 50 << 20 makes 52428800 letters, and the statement around them adds nine bytes.
    std::string line = "print \"" + std::string(size, 'a') + "\"\n";
    c.write("script/main.fb", line);
  };
}

// Begins the errors met while a script is opened or read. Those met while it runs begin with
// "Runtime error: ".
const char* scriptError = "Script error: ";
}  // namespace

// No row gives a status, so after each script error the game itself must keep running until its
// window is closed. The two text bounds differ: doubling one text makes a single one too long,
// while Keep piles up copies. There 8 letters doubled 13 times make 65536, and a depth of 900
// would hold 901 copies, about 59 million letters, though no single text is longer than the one
// passed in.
TEST(Catalogue, Scripts) {
  const Row rows[] = {
      {"main script missing",
       without("script/main.fb", ""),
       {"Script error: Failed to open file. : ./script/main.fb: No such file or directory\n"}},
      {"main script a link to itself",
       [](const Content& c) {
         // The file has to go first, since a link cannot be created over an existing name. The
         // link's target is resolved in the link's own folder, so main.fb points at itself.
         c.remove("script/main.fb");
         fs::create_symlink("main.fb", c.file("script/main.fb"));
       },
       {"Script error: Failed to open file. : ./script/main.fb: Too many levels of symbolic links\n"}},
      {"main script a folder",
       [](const Content& c) {
         // Here too the file must make room, so that a folder can take its name.
         c.remove("script/main.fb");
         fs::create_directory(c.file("script/main.fb"));
       },
       {"Script error: Failed to open file. : ./script/main.fb: Is a directory\n"}},
      {"binary script", withScript(bytes(4096, 5)), {scriptError}},
      {"one 50 MB line", withLongLine(50 << 20), {"Script error: ", "Script too long"}},
      {"deep nesting of blocks", withScript(nestedIfs(5000)), {"Script error: ", "Nesting too deep"}},
      // Brackets around a constant fold away as they are read: nothing nests.
      {"deep brackets around a constant",
       withScript(mainWith("print " + std::string(100000, '(') + "1" + std::string(100000, ')') +
                           "\nprint \"\\nstill here\\n\"")),
       {"1\nstill here\n"}},
      {"deep nesting of operations",
       withScript(mainWith("DIM x\nprint " + repeated("(x + ", 100000) + "1" + std::string(100000, ')'))),
       {"Script error: ", "Nesting too deep"}},
      {"deep nesting of calls",
       withScript("FUNCTION F(a)\nF = a\nEND FUNCTION\n" +
                  mainWith("print " + repeated("F(", 100000) + "1" + std::string(100000, ')'))),
       {"Script error: ", "Nesting too deep"}},
      {"a cycle of imports",
       [](const Content& c) {
         // The main script stands outside the circle: it imports a, a imports b, and b asks for a
         // again while a is still being imported.
         c.write("script/main.fb", "IMPORT \"script/a\"\n" + mainWith("print \"main\\n\""));
         c.write("script/a.fb", "IMPORT \"script/b\"\n");
         c.write("script/b.fb", "IMPORT \"script/a\"\n");
       },
       {"Script error: ", "Circular import"}},
      {"a script that imports itself",
       withScript("IMPORT \"script/main\"\n" + mainWith("")),
       {"Script error: ", "Circular import"}},
      {"a missing import",
       withScript("IMPORT \"script/nothing\"\n" + mainWith("")),
       {"Script error: ", "Failed to include the file script/nothing"}},
      {"a text doubled until the bound",
       withScript(mainWith("DIM s\ns = \"abcdefgh\"\nDO\ns = s + s\nLOOP\nprint \"never\"")),
       {"Runtime error: ", "Text too long"}},
      {"copies of a long text kept until the bound",
       withScript(
           "FUNCTION Keep(s, n)\nDIM copy\ncopy = s + \"\"\nIF n > 0 THEN\nKeep s, n - 1\nEND IF\nEND FUNCTION\n" +
           mainWith("DIM s\nDIM i\ns = \"abcdefgh\"\nFOR i = 1 TO 13\ns = s + s\nNEXT\nKeep s, 900\nprint \"never\"")),
       {"Runtime error: ", "Too much text in use"}},
      {"endless recursion",
       withScript("FUNCTION Deeper(n)\nDeeper n + 1\nEND FUNCTION\n" + mainWith("Deeper 1")),
       {"Runtime error: ", "Recursion too deep"}},
      {"a runtime error in a handler, then the events go on",
       withScript(level("addHiddenPresent 250, 350, 150, 200") +
                  "FUNCTION OnPresent(id, x, y)\nprint \"handler\\n\"\nprint 1 / (id - id)\nEND FUNCTION\n"),
       {"handler\n", "ONPRESENT(", wentOn}},
  };
  for (const Row& row : rows) play(row);
}

namespace {
// A fighter made and then deleted by a map load, so its id names nothing.
const std::string deletedFighter =
    "DIM gone\ngone = addPlayer(1, 12, \"raider\", \"Gone\", 600, 400)\nloadMap \"map/range.map\"\n";
}  // namespace

// Each row puts many bad calls into one script, and the proof comes after the last of them, so one
// call that stopped the script would fail the row. The digits expected are isNull answers printed
// side by side. In the row of outside paths, 110 means that the present and the fighter were
// refused but the hero still has a position, so the refused map loads left him in place. In the
// row of extremes, 2147483647 is reported as 16777216, the value it was held to.
TEST(Catalogue, BuiltinArguments) {
  const Row rows[] = {
      {"wrong kinds",
       withScript(level("DIM r\nr = addPlayer(\"one\", \"seven\", 3, 4.5, \"x\", \"y\")\nshowObject r\n"
                        "addPlayerWeapon HERO, \"rifle\", \"many\"\nswitchWeapon HERO, 2.9\n"
                        "setPlayerHealth HERO, \"lots\"\nplayerDoMove HERO, \"east\", 1.5\ndelay \"soon\"\n"
                        "loadMap 12\naddPresent 5, \"x\", \"y\"\nsay \"HERO\", 42\nsetPlayerAIMode r, \"on\"")),
       {"Cannot open map file 12: No such file or directory\n", box("Failed to load bitmap image/object/5.bmp"), wentOn}},
      {"too few arguments",
       withScript(level("addPlayer\naddPlayer 1\nshowObject\nsetPlayerHealth\naddPlayerWeapon HERO\nswitchWeapon\n"
                        "playerDoAim\nplayerDoFire HERO\nplayerDoMove\nplayerDoStop\nsay\nrobotSay\n"
                        "waitForPlayerAction\nshowRobot\nlockControl\naddPresent\naddHiddenPresent 1\n"
                        "setPlayerAIMode\ndie\nprint isNull(playerX()), isNull(playerY()), \"\\n\"\nloadMap\n"
                        "delay\nsystem")),
       {"11\n", wentOn}},
      {"extreme integers",
       withScript(level("addPlayerWeapon HERO, 2147483647, 2147483647\naddPlayerWeapon HERO, -2147483648, 5\n"
                        "addPlayerWeapon HERO, 1, 2147483647\naddPlayerWeapon HERO, 1, 2147483647\n"
                        "switchWeapon HERO, 2147483647\nswitchWeapon HERO, -1\nswitchWeapon HERO, 1\n"
                        "playerDoFire HERO, -2147483648, 2147483647\nplayerDoAim HERO, 2147483647, -2147483648\n"
                        "playerDoMove HERO, 2147483647, -2147483648\nsetPlayerHealth HERO, -2147483648\n"
                        "delay -2147483648\n"
                        "DIM a\na = addPlayer(1, -2147483648, \"raider\", \"Far\", 2147483647, -2147483648)\n"
                        "showObject a\naddPlayerWeapon a, 3, 2147483647\nswitchWeapon a, 3\n"
                        "playerDoFire a, 2147483647, 2147483647\n"
                        "addHiddenPresent 2147483647, 2147483647, 2147483647, 2147483647\n"
                        "addHiddenPresent -2147483648, -2147483648, -2147483648, -2147483648\n"
                        "addPresent \"ammo\", -2147483648, 2147483647\ndelay 1000")),
       {"add hidden present 16777216, 16777216, 16777216, 16777216\n", wentOn}},
      {"paths outside the content folder",
       withScript(level("loadMap \"../content/map/range.map\"\nloadMap \"/etc/passwd\"\nloadMap \"/proc/self/maps\"\n"
                        "loadMap \"/dev/zero\"\nprint isNull(addPresent(\"../gui/back\", 500, 400)), "
                        "isNull(addPlayer(1, 12, \"../role/raider\", \"R\", 600, 400)), isNull(playerX(HERO)), "
                        "\"\\n\"")),
       {"loadMap: ../content/map/range.map lies outside the content folder; it is not read\n",
        "loadMap: /etc/passwd lies outside the content folder; it is not read\n",
        "loadMap: /proc/self/maps lies outside", "loadMap: /dev/zero lies outside",
        "addPresent: ../gui/back lies outside image/object/; it is not read\n",
        "addPlayer: ../role/raider lies outside image/role/; it is not read\n", "110\n", wentOn}},
      {"ids of objects a map load deleted",
       withScript(level(deletedFighter +
                        "showObject gone\nsetPlayerHealth gone, 5\naddPlayerWeapon gone, 2, 30\nswitchWeapon gone, 2\n"
                        "playerDoAim gone, 1, 2\nplayerDoFire gone, 1, 2\nplayerDoMove gone, 1, 2\nplayerDoStop gone\n"
                        "say gone, \"hello\"\nsetPlayerAIMode gone, 1\ndie gone\nwaitForPlayerAction gone\n"
                        "print isNull(playerX(gone)), isNull(playerY(gone)), \"\\n\"\n"
                        "showObject HERO\nplayerDoFire HERO, 600, 400")),
       {"Object not found ", "11\n", wentOn}},
  };
  for (const Row& row : rows) play(row);
}

namespace {
// The content's header of a recording made in it, then `events`.
Breakage withRecording(const std::string& events) {
  // The header lists the content with the digests it has at this moment, so it matches, and a
  // refusal comes from the events given. The list is taken before game.rec is written, so the
  // recording does not list itself.
  return [events](const Content& c) {
    std::string text = "zendrik-recording 1\nseed 5\n";
    for (const Zendrik::ContentFile& f : Zendrik::listContent(c.path())) text += "content " + f.path + " " + f.digest + "\n";
    c.write("game.rec", text + events);
  };
}

// A recording of the content as it was, then `change` made to the content.
Breakage recordedBefore(const std::function<void(const Content&)>& change) {
  // The order matters: the recording has to take its digests before the change. The other way
  // round they would describe the changed content, and there would be nothing to refuse.
  return [change](const Content& c) {
    // withRecording only returns a breakage; the second pair of brackets runs it on this content.
    withRecording("30 key down D\n90 end\n")(c);
    change(c);
  };
}

// The relative name is enough because the game is started in the content folder, where the
// breakages write the file.
const std::vector<std::string> replay = {"--replay", "game.rec"};
// The status that goes with a refused recording, distinct from the 1 that a game without its bar
// pictures ends with.
constexpr int refused = 2;
}  // namespace

// A recording that cannot be played back is refused before the window opens.
TEST(Catalogue, Recordings) {
  // Each row gives the status and the arguments, unlike those of the other tests. Faults in the
  // first line are written out in full, while the rows with bad events start from a valid header,
  // so that reading gets as far as the events. The row without a recording changes nothing, and
  // the game is simply pointed at a file that is not there.
  const Row rows[] = {
      {"no recording", [](const Content&) {}, {"zendrik: game.rec: cannot read the recording\n"}, refused, replay},
      {"an empty recording",
       [](const Content& c) { c.write("game.rec", ""); },
       {"zendrik: game.rec:1: empty: not a recording\n"}, refused, replay},
      {"garbage",
       [](const Content& c) { c.write("game.rec", bytes(2048, 6)); },
       {"zendrik: game.rec:1: not a recording: it does not begin with zendrik-recording\n"}, refused, replay},
      {"another format version",
       [](const Content& c) { c.write("game.rec", "zendrik-recording 7\nseed 5\n0 end\n"); },
       {"zendrik: game.rec:1: a recording of format version 7; this game plays version 1\n"}, refused, replay},
      {"cut short",
       withRecording("30 key down D\n45 key up D\n"),
       {"cut short: the recording ends without its end line\n"}, refused, replay},
      {"an event out of order",
       withRecording("30 key down D\nseed 9\n90 end\n"),
       {"out of order: a seed line belongs before the events\n"}, refused, replay},
      {"an event for a frame already past",
       withRecording("30 key down D\n12 key up D\n90 end\n"),
       {"out of order: an event for frame 12, which is already past (frame 30 came before)\n"}, refused, replay},
      {"content changed since the recording",
       recordedBefore([](const Content& c) { c.write("map/range.map", "0 800 600 0 0 0 0\n"); }),
       {"content changed since the recording: map/range.map\n"}, refused, replay},
      {"a content file missing",
       recordedBefore([](const Content& c) { c.remove("image/role/raider/config.dat"); }),
       {"content file missing: image/role/raider/config.dat\n"}, refused, replay},
  };
  for (const Row& row : rows) play(row);
}

// Started where there is no content.
TEST(Catalogue, Folders) {
  // Set up by hand, since a Content would copy the demo's files into the folder.
  const std::string empty = fs::absolute("content/empty").string();
  fs::remove_all(empty);
  fs::create_directories(empty);
  GameProcess game(empty);
  // Waiting for the exit comes first, so that the output read below is that of a finished run.
  EXPECT_EQ(game.waitForExit(startBound), 1) << game.output() << game.errors();
  // Keeps the line end. Should there be none, find returns npos, adding 1 wraps it to 0, and the
  // line is empty: the comparison below then fails in the ordinary way.
  const std::string firstLine = game.output().substr(0, game.output().find('\n') + 1);
  // Compared whole and as the very first line, so the explanation has to come before the
  // complaints about single files.
  EXPECT_EQ(firstLine, "No game content in " + empty +
                           " (no script, image or sound folder): the game reads its content from the folder it is "
                           "started in; tools/play.sh plays the demo from its content folder\n");
  // One text each for the sounds, the pictures and the script. The last is wrapped in std::string
  // because the elements of such a list must share one type, and box returns a string.
  for (const std::string& text : {box("failed to load sample file sound/weapons/p228-1.wav."),
                                  box("Missing gui picture files."), std::string("Failed to open file. : ")})
    EXPECT_NE((game.output() + game.errors()).find(text), std::string::npos) << text;
  // Reached after a failed check as well, since EXPECT does not leave the test.
  fs::remove_all(empty);
}

// Content the player may not read. Root reads whatever it likes: the refusals
// only show for other players.
TEST(Catalogue, Unreadable) {
  // Permission bits do not stop root from reading, so the script would open and the expected
  // message would never come.
  if (geteuid() == 0) GTEST_SKIP() << "run as root, who may read any file";
  const Row rows[] = {
      {"main script the player may not read",
       [](const Content& c) { fs::permissions(c.file("script/main.fb"), fs::perms::none); },
       {"Script error: Failed to open file. : ./script/main.fb: Permission denied\n"}},
  };
  // The folder can still be cleared afterwards: deleting a file needs rights on the folder that
  // holds it, not on the file.
  for (const Row& row : rows) play(row);
}
