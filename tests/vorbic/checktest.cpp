// `vorbic check` of small levels against a small content folder: each case is
// the level's files and the exact lines and exit code they give: the game's
// own "Script error: " line on the standard output, the findings after it on
// the standard error.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scriptrunner.h"

namespace {

// A 1 x 1 picture in the 24-bit BMP format that the game's loader reads.
std::string onePixelBitmap() {
  std::string bmp;
  // Appends the lowest `bytes` bytes of the value, lowest first, as BMP stores its numbers:
  // put(58, 4) adds 3A 00 00 00. Since it only appends, the order of the calls below is the layout
  // of the file.
  auto put = [&bmp](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  bmp += "BM";
  // The sizes must agree with what follows: 14 bytes of file header and 40 of picture header put
  // the pixels at 54, and one row of 4 bytes makes 58 in all.
  put(58, 4), put(0, 4), put(54, 4);                 // file size, reserved, offset of the pixels
  put(40, 4), put(1, 4), put(1, 4), put(1, 2), put(24, 2);  // header size, 1 x 1, one plane, 24 bits
  // No compression, 4 bytes of pixel data, the resolution across and down in pixels per metre, and
  // no palette colours.
  put(0, 4), put(4, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  // Pixels are stored as blue, green, red, so 0x00ff00 is written as 00 FF 00. Its 3 bytes need
  // one more, as BMP rows end on a multiple of four.
  put(0x00ff00, 3), put(0, 1);  // one green pixel, the row padded to four bytes
  return bmp;
}

// Every map, role and picture the cases name, good and bad.
void writeContent(const ScriptFolder& folder) {
  const std::string pixel = onePixelBitmap();
  folder.write("image/object/ground.bmp", pixel);
  folder.write("image/object/medkit.bmp", pixel);
  // The file exists and starts with the BMP signature but has no header after it. The check must
  // report it with the same line as a picture that is absent.
  folder.write("image/object/broken.bmp", "BM not a picture");
  // The first line of a map is its type, width, height, three colour values and the number of
  // pieces; one line per piece follows. The three maps after this one each break a single part of
  // that.
  folder.write("map/good.map", "0 400 300 10 20 30 2\nground.bmp 1 0 0 200 0 0 0 0\nground.bmp 0 1 50 100 0 0 0 0\n");
  // A width of 0 is below the smallest side of 1, so the header itself is refused.
  folder.write("map/flat.map", "0 0 300 10 20 30 0\n");
  // Announces two pieces but holds one, so reading fails at record 2.
  folder.write("map/short.map", "0 400 300 10 20 30 2\nground.bmp 1 0 0 200 0 0 0 0\n");
  // Both records can be read, but the second names a picture that is not written here.
  folder.write("map/holes.map", "0 400 300 10 20 30 2\nground.bmp 1 0 0 200 0 0 0 0\nhole.bmp 1 0 9 9 0 0 0 0\n");
  folder.write("image/role/hero/sheet.bmp", pixel);
  // An action line starts with the number of the action, and the file's first line says how many
  // actions follow. Action 3 is the death that the check asks of every role, so hero has both
  // lines. The other roles each fail in one way: immortal lacks action 3, cut promises two actions
  // and gives one, and blind has its death but not the picture for it.
  const std::string walk = "0 0 1 image/role/hero/sheet.bmp 1 0 0 1 1\n";
  const std::string death = "3 0 0 image/role/hero/sheet.bmp 1 0 0 1 1\n";
  folder.write("image/role/hero/config.dat", "2\n" + walk + death);
  folder.write("image/role/immortal/config.dat", "1\n" + walk);
  folder.write("image/role/cut/config.dat", "2\n" + walk);
  folder.write("image/role/blind/config.dat", "2\n" + walk + "3 0 0 image/role/blind/none.bmp 1 0 0 1 1\n");
}

// `output` is all that the check prints, compared as a whole, so a finding too many fails a case
// just as a missing one does. An exit code of 1 goes with errors; warnings alone leave it at 0.
struct CheckCase {
  std::string name;
  std::map<std::string, std::string> files;  // main.fb and what it imports
  std::string output;
  int exitCode;
};

std::string level(const std::string& mainBody) { return mainWith(mainBody); }

TEST(VorbicCheck, FindingsOfLevelsAgainstTheirContent) {
  const std::vector<CheckCase> cases = {
      {"a level whose content is all there",
       {{"main.fb", level("loadMap \"map/good.map\"\nh = addPlayer(0, 7, \"hero\", \"Hero\", 10, 20)\n"
                          "showObject h\nb = addPresent(\"medkit\", 1, 2)")}},
       "",
       0},
      {"content named through constants, and the last arguments are the ones read",
       {{"main.fb", "CONST Map = \"map/none.map\", Role = \"ghost\"\n" +
                        level("loadMap \"x\", Map\nh = addPlayer(9, 0, 7, Role, \"Hero\", 10, 20)")}},
       "main.fb:3: error: Cannot open map file map/none.map\n"
       "main.fb:4: error: role ghost: cannot open image/role/ghost/config.dat\n",
       1},
      {"maps that the game refuses or loads only in part",
       {{"main.fb", level("loadMap \"map/flat.map\"\nloadMap \"map/short.map\"\nloadMap \"map/holes.map\"")}},
       "main.fb:2: error: Map file map/flat.map has no valid header (type, size of 1 to 32768 pixels a side and "
       "67108864 in all, colour, count); not loaded\n"
       "main.fb:3: error: Map file map/short.map: piece record 2 cannot be read or lies too far out; the pieces from "
       "it on are left out\n"
       "main.fb:4: error: map map/holes.map: Failed to load bitmap image/object/hole.bmp\n",
       1},
      {"roles that leave a fighter without its looks",
       {{"main.fb", level("a = addPlayer(1, 7, \"immortal\", \"A\", 0, 0)\nb = addPlayer(1, 7, \"cut\", \"B\", 0, 0)\n"
                          "c = addPlayer(1, 7, \"blind\", \"C\", 0, 0)")}},
       "main.fb:2: error: role immortal: image/role/immortal/config.dat has no action 3 (death)\n"
       "main.fb:3: error: role cut: animation description image/role/cut/config.dat ends before its last action\n"
       "main.fb:4: error: role blind: failed to load bitmap: image/role/blind/none.bmp\n",
       1},
      {"present pictures missing or unreadable; names made at run time are not judged",
       {{"main.fb", level("a = addPresent(\"none\", 1, 2)\nb = addPresent(\"broken\", 1, 2)\n"
                          "c = addPresent(\"no\" + \"ne\", 1, 2)\nn = \"none\"\nd = addPresent(n, 1, 2)")}},
       "main.fb:2: error: Failed to load bitmap image/object/none.bmp\n"
       "main.fb:3: error: Failed to load bitmap image/object/broken.bmp\n"
       "main.fb:4: error: Failed to load bitmap image/object/none.bmp\n",
       1},
      {"team values that are the collision map's own markers are warnings",
       {{"main.fb", "CONST White = 16777215\n" + level("a = addPlayer(1, 0, \"hero\", \"A\", 0, 0)\n"
                                                        "b = addPlayer(1, White, \"hero\", \"B\", 0, 0)\n"
                                                        "c = addPlayer(1, -1, \"hero\", \"C\", 0, 0)\n"
                                                        "d = addPlayer(1, 1, \"hero\", \"D\", 0, 0)")}},
       "main.fb:3: warning: team 0 is the collision map's empty colour; the game outlines this team in another "
       "colour\n"
       "main.fb:4: warning: team 16777215 is the collision map's outline colour of solid objects; the game outlines "
       "this team in another colour\n"
       "main.fb:5: warning: team -1 is what the collision map reads outside the map; the game outlines this team in "
       "another colour, and its shots fly on past the map's edge\n",
       0},
      {"built-in calls short of arguments, in statements and in expressions",
       {{"main.fb", level("setPlayerHealth 1\nx = playerX()\nprint\nfadeIn\nsay 1, \"hi\"")}},
       "main.fb:2: error: setPlayerHealth takes 2 arguments, the call gives 1; it does nothing\n"
       "main.fb:3: error: playerX takes 1 arguments, the call gives 0; it does nothing\n",
       1},
      {"every call of an undefined name, over the main script and its imports, with the other findings",
       {{"main.fb", "IMPORT lib\n" + level("Helper\nMissing 1\nx = Missing(2) + Other()\nsetPlayerHealth 1")},
        {"LIB.fb", "FUNCTION Helper\n  Missing\nEND FUNCTION\nFUNCTION Unused\n  Other\nEND FUNCTION\n"}},
       "Script error: At line 1 : Failed to include the file LIB.fb : At line 2 : Function not implemented : MISSING "
       ": Missing is not defined (no variable, constant, function or built-in of that name)\n"
       "LIB.fb:2: error: Missing is not defined (no variable, constant, function or built-in of that name)\n"
       "LIB.fb:5: error: Other is not defined (no variable, constant, function or built-in of that name)\n",
       1},
      {"undefined names in the main script, judged once the whole program is parsed",
       {{"main.fb", "IMPORT lib\n" + level("Helper\nMissing 1\nx = Missing(2)\nsetPlayerHealth 1")},
        {"LIB.fb", "FUNCTION Helper\n  print 1\nEND FUNCTION\n"}},
       "Script error: At line 4 : Function not implemented : MISSING : Missing is not defined (no variable, "
       "constant, function or built-in of that name)\n"
       "main.fb:4: error: Missing is not defined (no variable, constant, function or built-in of that name)\n"
       "main.fb:5: error: Missing is not defined (no variable, constant, function or built-in of that name)\n"
       "main.fb:6: error: setPlayerHealth takes 2 arguments, the call gives 1; it does nothing\n",
       1},
      {"a syntax error in an imported file is found in that file",
       {{"main.fb", "\nIMPORT \"levels/one\"\n" + level("Helper")},
        {"levels/one.fb", "IMPORT two\n"},
        {"TWO.fb", "FUNCTION Helper\n  IF 1\n  END IF\nEND FUNCTION\n"}},
       "Script error: At line 2 : Failed to include the file levels/one.fb : At line 1 : Failed to include the file "
       "TWO.fb : At line 2 : Syntax error, missing THEN : \n\n"
       "TWO.fb:2: error: Syntax error, missing THEN : (end of line)\n",
       1},
      {"an import that cannot be read is found at the IMPORT",
       {{"main.fb", "\n\nIMPORT gone\n" + level("print 1")}},
       "Script error: At line 3 : Failed to include the file GONE.fb : Failed to open file. : GONE.fb: No such file or "
       "directory\n"
       "main.fb:3: error: GONE.fb: Failed to open file. : GONE.fb: No such file or directory\n",
       1},
      {"a syntax error in the main script",
       {{"main.fb", level("x = (1 +")}},
       "Script error: At line 2 : Syntax error: missing operand for : +\n"
       "main.fb:2: error: Syntax error: missing operand for : +\n",
       1},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptFolder folder;
    writeContent(folder);
    // Written after the shared content, into a folder that belongs to this case alone, so imports
    // such as TWO.fb cannot leak into the next one.
    for (const auto& [name, text] : c.files) folder.write(name, text);
    const ScriptResult result = folder.vorbicWithFindings("check main.fb");
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.exitCode, c.exitCode);
  }
}

// The content folder, given, is where imports and content resolve, as the
// game's working folder is.
TEST(VorbicCheck, ContentFolderGivenOnTheCommandLine) {
  ScriptFolder folder;
  writeContent(folder);
  // The library lies only below content/, so the import can be found there and not from the folder
  // the check is started in.
  folder.write("content/script/lib.fb", "FUNCTION Helper\n  loadMap \"map/good.map\"\nEND FUNCTION\n");
  folder.write("level.fb", "IMPORT \"script/lib\"\n" + level("Helper\nloadMap \"map/good.map\""));
  // Without the option script/lib.fb is looked for in the working folder, where it does not exist,
  // and the failed import is the one finding.
  EXPECT_EQ(folder.vorbicWithFindings("check level.fb").output,
            "Script error: At line 1 : Failed to include the file script/lib.fb : Failed to open file. : "
            "script/lib.fb: No such file or directory\n"
            "level.fb:1: error: script/lib.fb: Failed to open file. : script/lib.fb: No such file or directory\n");
  // Both loadMap calls, in the library and in Main, now need the map below content/. Its piece
  // count of 0 shows that a map without pieces is valid, so no picture is needed beside it.
  folder.write("content/map/good.map", "0 400 300 10 20 30 0\n");
  // level.fb itself lies outside the content folder and is still named from the working folder:
  // the option changes where imports and content are found, not where the script is.
  const ScriptResult result = folder.vorbicWithFindings("check --content content level.fb");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exitCode, 0);
  // Exit code 2 means that the check could not be done at all, as opposed to 1 for a level with
  // errors. A content folder that does not exist and an option without its value both give it.
  EXPECT_EQ(folder.vorbicWithFindings("check --content missing level.fb").exitCode, 2);
  EXPECT_EQ(folder.vorbicWithFindings("check --content").exitCode, 2);
}

// `vorbic check` is done by the checker beside `vorbic`: a copy of `vorbic`
// alone says that it is missing, and still runs scripts.
TEST(VorbicCheck, AProgramWithoutItsCheckerSaysSo) {
  ScriptFolder folder;
  folder.write("main.fb", "FUNCTION Main\n  print \"ran\"\nEND FUNCTION\n");
  // Only `vorbic` is copied, so no checker stands beside it. copy_file takes over the permissions
  // as well, which keeps the copy executable.
  std::filesystem::copy_file(VORBIC_PROGRAM, folder.path() + "/vorbic");
  // Starting it as ./vorbic from inside the folder makes sure that the copy runs and not the built
  // program, and lets main.fb be named without a path.
  const std::string here = "cd '" + folder.path() + "' && ./vorbic ";
  const ScriptResult check = commandOutput(here + "check main.fb 2>&1");
  // The message gives the folder with its symbolic links resolved, so the expected path goes
  // through canonical. Otherwise the test would fail where the temporary folder is reached through
  // a link.
  EXPECT_EQ(check.output, "vorbic: cannot start " + std::filesystem::canonical(folder.path()).string() +
                              "/vorbic-check: No such file or directory\n");
  EXPECT_EQ(check.exitCode, 2);
  const ScriptResult run = commandOutput(here + "run main.fb");
  // The script prints no line end and none is added, so the output is exactly "ran". Running a
  // script does not depend on the checker being there.
  EXPECT_EQ(run.output, "ran");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
