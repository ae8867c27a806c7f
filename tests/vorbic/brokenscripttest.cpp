// Broken levels as an author writes them, one row each: where the fault is
// (FILE:LINE), the line the game prints, and the finding of `vorbic check`.
// The game's line is read from `zendrik-level`, which plays the level with
// the game's own script system and content loaders (the game's window shows
// the same lines: tests/script's ScriptProgram); with --fail-on-error that run
// must fail. A level whose script fails to parse must run none of it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scriptrunner.h"

namespace {

namespace fs = std::filesystem;

struct BrokenScript {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;  // main.fb and what it imports
  std::string place;  // FILE:LINE of the fault, FILE alone for a content file
  std::string game;   // the line the game prints; empty where the game says nothing
  std::string check;  // the text of the finding of `vorbic check` at `place`; empty where it finds nothing
  std::string missingSound = "";  // a sound file the content folder lacks
};

// {main} in a text stands for the main script's name as the program was given it.
std::string naming(std::string text, const std::string& mainFile) {
  const size_t at = text.find("{main}");
  if (at != std::string::npos) text.replace(at, 6, mainFile);
  return text;
}

// Two functions the rows call, and Main, whose first statement prints "ran"
// on line 6; the row's statements follow from line 7.
const std::string prelude = "FUNCTION G(A, B)\nEND FUNCTION\nFUNCTION Announce(Text)\nEND FUNCTION\n";
std::string level(const std::string& body) {
  return prelude + "FUNCTION Main\n  print \"ran\\n\"\n" + body + "\nendgame\nEND FUNCTION\n";
}

// Starts with a space because rows append it straight to the name as the script spells it: "Y"
// gives "Y is not defined (…)".
const std::string notDefined = " is not defined (no variable, constant, function or built-in of that name)";

// The demo's pictures, maps and sounds beside the row's scripts, but for the sound it lacks.
void linkContent(const ScriptFolder& folder, const std::string& missingSound) {
  const fs::path content = DEMO_DIR;
  // Pictures and maps are linked as whole folders, but the sound folder is made for real and
  // filled file by file, since one file of it may have to be left out without touching the demo's
  // own content.
  for (const char* part : {"image", "map"}) fs::create_directory_symlink(content / part, fs::path(folder.path()) / part);
  fs::create_directories(fs::path(folder.path()) / "sound/weapons");
  for (const auto& sound : fs::directory_iterator(content / "sound/weapons")) {
    // The name is rebuilt relative to the content folder, the form in which a row gives its
    // missing sound, so the comparison needs the whole of "sound/weapons/p228-1.wav" and not just
    // the file name.
    const std::string name = "sound/weapons/" + sound.path().filename().string();
    if (name != missingSound) fs::create_symlink(sound.path(), fs::path(folder.path()) / name);
  }
}

// Plays main.fb of the folder through the shell and collects what it prints. The folder serves
// both as content folder and as the place of the script, and the script is passed by its full
// path, which the game's messages then repeat. The 2>&1 joins the standard error to the output, so
// a line is found whichever stream it was written to.
ScriptResult playLevel(const ScriptFolder& folder) {
  const std::string command = "'" LEVEL_PROGRAM "' --content '" + folder.path() + "' --frames 120 --no-world " +
                              "--fail-on-error '" + folder.path() + "/main.fb' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // The exit code stays -1 until the program is known to have ended by itself. If the pipe cannot
  // be opened, the empty output and the -1 match no row, so the row fails instead of passing
  // unnoticed.
  ScriptResult result{"", -1};
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
  // All output has been read to its end by now, so the program cannot be stuck on a full pipe
  // while pclose waits for it. What pclose returns is a wait status and not the exit code:
  // WEXITSTATUS takes the code out, and a program killed by a signal keeps -1.
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool hasLine(const std::string& output, const std::string& line) {
  // Line ends on both sides make this a match of a whole line: "ran" is found in "Script thread
  // running \nran\n" but not inside a longer line. The one put before the output lets its first
  // line match too. A last line without a line end does not count.
  return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

const std::vector<BrokenScript>& brokenScripts() {
  static const std::vector<BrokenScript> rows = {
      // Syntax errors, in each place an expression or a statement stands.
      {"a statement", {{"main.fb", level("IF 1 TO\nEND IF")}}, "main.fb:7",
       "Script error: At line 7 : Syntax error, missing THEN : TO", "Syntax error, missing THEN : TO"},
      {"a condition", {{"main.fb", level("IF 1 + THEN\nEND IF")}}, "main.fb:7",
       "Script error: At line 7 : Syntax error: missing operand for : +", "Syntax error: missing operand for : +"},
      {"a loop bound inside a block", {{"main.fb", level("IF 1 THEN\nFOR I = 1 TO 1 +\nNEXT\nEND IF")}}, "main.fb:8",
       "Script error: At line 8 : Syntax error: missing operand for : +", "Syntax error: missing operand for : +"},
      {"a loop condition", {{"main.fb", level("X = 1\nWHILE X <\nWEND")}}, "main.fb:8",
       "Script error: At line 8 : Syntax error: missing operand for : <", "Syntax error: missing operand for : <"},
      {"an argument", {{"main.fb", level("print(1 +)")}}, "main.fb:7",
       "Script error: At line 7 : Syntax error: missing operand for : +", "Syntax error: missing operand for : +"},
      {"a nested argument", {{"main.fb", level("X = 1 + isNull(1, G(2 +))")}}, "main.fb:7",
       "Script error: At line 7 : Syntax error: missing operand for : +", "Syntax error: missing operand for : +"},
      {"an imported file",
       {{"main.fb", "IMPORT lib\n" + level("Helper")}, {"LIB.fb", "\nFUNCTION Helper\n  IF 1\n  END IF\nEND FUNCTION\n"}},
       "LIB.fb:3", "Script error: At line 1 : Failed to include the file LIB.fb : At line 3 : Syntax error, missing THEN : ",
       "Syntax error, missing THEN : (end of line)"},
      {"a string left open", {{"main.fb", level("print \"Ridge")}}, "main.fb:7",
       "Script error: At line 7 : Unclosed string. : missing \"", "Unclosed string. : missing \""},
      {"a function left open", {{"main.fb", prelude + "FUNCTION Main\n  print \"ran\\n\"\n  X = 1\n"}}, "main.fb:7",
       "Script error: At line 7 : Syntax not finished : the text ends inside FUNCTION Main: an END FUNCTION, END IF, "
       "END SELECT, NEXT, LOOP or WEND is missing",
       "the text ends inside FUNCTION Main: an END FUNCTION, END IF, END SELECT, NEXT, LOOP or WEND is missing"},
      {"a statement outside any function", {{"main.fb", prelude + "X = 1\n" + level("")}}, "main.fb:5",
       "Script error: At line 5 : unknown word : X", "unknown word : X"},
      {"a block closed by the wrong word", {{"main.fb", level("IF 1 THEN\nX = 1\nNEXT")}}, "main.fb:9",
       "Script error: At line 9 : Syntax error, missing END IF : NEXT", "Syntax error, missing END IF : NEXT"},
      {"a case value that is no constant", {{"main.fb", level("SELECT CASE 1\nCASE 1\nCASE isNull()\nEND SELECT")}},
       "main.fb:9", "Script error: At line 9 : Error: case value should be a constant : ",
       "Error: case value should be a constant"},
      {"a variable named like a function", {{"main.fb", level("Announce = 1")}}, "main.fb:7",
       "Script error: At line 7 : Name conflicts against a function name. : ANNOUNCE : a function, or a built-in, has "
       "this name; a variable needs a name of its own",
       "a function, or a built-in, has this name; a variable needs a name of its own"},

      // Names that name nothing, in each role.
      {"a read", {{"main.fb", level("X = Y + 1")}}, "main.fb:7",
       "Script error: At line 7 : Function not implemented : Y : Y" + notDefined, "Y" + notDefined},
      {"a misspelt call", {{"main.fb", level("Annouce \"Ridge started\"")}}, "main.fb:7",
       "Script error: At line 7 : Function not implemented : ANNOUCE : Annouce" + notDefined +
           "; did you mean Announce?",
       "Annouce" + notDefined + "; did you mean Announce?"},
      {"a misspelt built-in", {{"main.fb", level("X = IsNul(1)")}}, "main.fb:7",
       "Script error: At line 7 : Function not implemented : ISNUL : IsNul" + notDefined + "; did you mean isNull?",
       "IsNul" + notDefined + "; did you mean isNull?"},
      {"an argument", {{"main.fb", level("X = G(1, Y)")}}, "main.fb:7",
       "Script error: At line 7 : One or more operands are still in the stack : Y" + notDefined, "Y" + notDefined},
      {"an argument's operand", {{"main.fb", level("X = G(1, Y + 1)")}}, "main.fb:7",
       "Script error: At line 7 : Missing ',' before : ) : Y" + notDefined, "Y" + notDefined},
      {"a nested argument", {{"main.fb", level("X = 1 + G(2, isNull(Y))")}}, "main.fb:7",
       "Script error: At line 7 : One or more operands are still in the stack : Y" + notDefined, "Y" + notDefined},
      {"a condition", {{"main.fb", level("IF Ready THEN\nEND IF")}}, "main.fb:7",
       "Script error: At line 7 : One or more operands are still in the stack : Ready" + notDefined,
       "Ready" + notDefined},
      {"a loop bound", {{"main.fb", level("FOR I = 1 TO Limit\nNEXT")}}, "main.fb:7",
       "Script error: At line 7 : Function not implemented : LIMIT : Limit" + notDefined, "Limit" + notDefined},
      {"an imported file",
       {{"main.fb", "IMPORT lib\n" + level("Helper")}, {"LIB.fb", "FUNCTION Helper\n  Missing 1\nEND FUNCTION\n"}},
       "LIB.fb:2",
       "Script error: At line 1 : Failed to include the file LIB.fb : At line 2 : Function not implemented : MISSING : "
       "Missing" + notDefined,
       "Missing" + notDefined},
      {"a variable declared below its use", {{"main.fb", level("X = isNull(1, Score)") + "DIM Score\n"}}, "main.fb:7",
       "Script error: At line 7 : One or more operands are still in the stack : Score is declared further down the "
       "file: a top-level DIM or CONST must stand before the functions that use it",
       "Score is declared further down the file: a top-level DIM or CONST must stand before the functions that use "
       "it"},
      {"a function without its brackets", {{"main.fb", level("X = G(1, Announce)")}}, "main.fb:7",
       "Script error: At line 7 : One or more operands are still in the stack : Announce is a function; called "
       "without brackets it takes the rest of the line as its arguments: write Announce() or Announce(…)",
       "Announce is a function; called without brackets it takes the rest of the line as its arguments: write "
       "Announce() or Announce(…)"},
      {"an import below a call of what the file defines after it",
       {{"main.fb", level("Helper") + "IMPORT lib\nFUNCTION Helper\nEND FUNCTION\n"},
        {"LIB.fb", "FUNCTION Other\nEND FUNCTION\n"}},
       "main.fb:10",
       "Script error: At line 10 : Failed to include the file LIB.fb : Function not implemented : HELPER : Helper is "
       "called at line 7 of {main} before this file is imported, and this file does not define it: an IMPORT must "
       "stand before the functions that call functions defined after it",
       "Helper is called at line 7 of {main} before this file is imported, and this file does not define it: an "
       "IMPORT must stand before the functions that call functions defined after it"},

      // Argument counts.
      {"a built-in short of arguments, which does nothing", {{"main.fb", level("setPlayerHealth 1")}}, "main.fb:7", "",
       "setPlayerHealth takes 2 arguments, the call gives 1; it does nothing"},
      {"a function given more arguments than its frame holds", {{"main.fb", level("G 1, 2, 3, 4")}}, "main.fb:7",
       "Runtime error: At line 7 : G: Too many parameters : G",
       "G takes at most 3 arguments (its parameters, its result and its locals), the call gives 4: the call stops the "
       "script with Too many parameters"},

      // Content that is missing.
      {"a map", {{"main.fb", level("loadMap \"map/none.map\"")}}, "main.fb:7",
       "Cannot open map file map/none.map: No such file or directory",
       "Cannot open map file map/none.map"},
      {"a role", {{"main.fb", level("h = addPlayer(1, 7, \"ghost\", \"Ghost\", 100, 100)")}}, "main.fb:7",
       "Cannot open animation description image/role/ghost/config.dat",
       "role ghost: cannot open image/role/ghost/config.dat"},
      {"a picture", {{"main.fb", level("b = addPresent(\"nopic\", 100, 100)")}}, "main.fb:7",
       "Failed to load bitmap image/object/nopic.bmp", "Failed to load bitmap image/object/nopic.bmp"},
      {"a sound", {{"main.fb", level("")}}, "sound/weapons/p228-1.wav",
       "failed to load sample file sound/weapons/p228-1.wav.",
       "failed to load sample file sound/weapons/p228-1.wav; the game plays it silently", "sound/weapons/p228-1.wav"},

      // Run-time errors.
      {"a division by zero", {{"main.fb", level("Z = 0\nX = 1 / Z")}}, "main.fb:8",
       "Runtime error: At line 8 : MAIN: Division by zero : /", ""},
      {"a division by zero in an imported file",
       {{"main.fb", "IMPORT lib\n" + level("X = Share(0)")}, {"LIB.fb", "\nFUNCTION Share(N)\n  Share = 10 / N\nEND FUNCTION\n"}},
       "LIB.fb:3", "Runtime error: At line 3 of LIB.fb : SHARE: Division by zero : /", ""},
      {"a recursion without end",
       {{"main.fb", level("X = Down(0)") + "FUNCTION Down(N)\n  Down = Again(N + 1)\nEND FUNCTION\n" +
                       "FUNCTION Again(N)\n  Again = Down(N)\nEND FUNCTION\n"}},
       "main.fb:11", "Runtime error: At line 11 : AGAIN: Recursion too deep : AGAIN", ""},
      {"a text grown too long", {{"main.fb", level("S = \"ab\"\nDO\nS = S + S\nLOOP")}}, "main.fb:9",
       "Runtime error: At line 9 : MAIN: Text too long : +", ""},
  };
  return rows;
}

// Every row is first checked and then played from the same folder, so both programs judge the same
// scripts and content. The expectations do not stop the test, so one run shows all the rows that
// fail.
TEST(BrokenScripts, EachNamesTheTrueFileAndLineInTheGameAndTheCheck) {
  for (const BrokenScript& row : brokenScripts()) {
    // The place is added because names repeat: "an imported file" is both a syntax error at
    // LIB.fb:3 and an undefined name at LIB.fb:2.
    SCOPED_TRACE(row.name + " (" + row.place + ")");
    // Declared inside the loop, so that no row sees the scripts of another or the gap left by its
    // missing sound.
    ScriptFolder folder;
    linkContent(folder, row.missingSound);
    for (const auto& [name, text] : row.files) folder.write(name, text);

    const ScriptResult checked = folder.vorbicWithFindings("check main.fb");
    if (row.check.empty()) {
      // Some faults show only while the script runs, such as 1 / Z with Z = 0. The check must then
      // print nothing at all and succeed.
      EXPECT_EQ(checked.output, "");
      EXPECT_EQ(checked.exitCode, 0);
    } else {
      // The full line is, for the first row, "main.fb:7: error: Syntax error, missing THEN : TO".
      // It is looked for among the output instead of compared with all of it, because the check
      // may also print the game's own "Script error: " line. The script was named as main.fb, so
      // {main} stands for just that here.
      EXPECT_TRUE(hasLine(checked.output, row.place + ": error: " + naming(row.check, "main.fb"))) << checked.output;
      EXPECT_EQ(checked.exitCode, 1);
    }

    const ScriptResult played = playLevel(folder);
    // rfind from position 0 can match only at the very start, which makes this a test for the
    // prefix. It separates parse failures from "Runtime error: " lines and missing content, which
    // come up after the first statement of Main has printed "ran".
    const bool parseFailed = row.game.rfind("Script error: ", 0) == 0;
    if (row.game.empty()) {
      // The whole output is compared here, so any message about the call would fail the row. This
      // is the case of setPlayerHealth 1, which the check reports but the game passes over in
      // silence.
      EXPECT_EQ(played.output, "Script thread running \nran\nScript thread ended\n");
      EXPECT_EQ(played.exitCode, 0);
    } else {
      // Unlike the check, this run was given the script's full path, so {main} becomes that path.
      EXPECT_TRUE(hasLine(played.output, naming(row.game, folder.path() + "/main.fb"))) << played.output;
      // The 1 comes from --fail-on-error, and it is wanted for missing content too, where the
      // script itself can go on.
      EXPECT_EQ(played.exitCode, 1);
    }
    // A script that fails to parse runs none of its code, as if it were missing.
    EXPECT_EQ(hasLine(played.output, "ran"), !parseFailed) << played.output;
  }
}

}  // namespace
