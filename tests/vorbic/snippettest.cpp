// Small scripts run through `vorbic`, each with the exact output it must give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptrunner.h"

using namespace std::string_literals;

namespace {

// One script and what its run must give, compared exactly. Script errors count as output too:
// runScript throws the standard error away, so the expected error texts come from the standard
// output.
struct Snippet {
  std::string script;
  std::string output;
  int exitCode;
};

// Each snippet gets a folder and a process of its own, so no global or file carries over to the
// next one.
void expectSnippets(const std::vector<Snippet>& snippets, const std::string& mode = "run") {
  for (const Snippet& snippet : snippets) {
    SCOPED_TRACE(snippet.script);
    const ScriptResult result = runScript(snippet.script, mode);
    EXPECT_EQ(result.output, snippet.output);
    EXPECT_EQ(result.exitCode, snippet.exitCode);
  }
}

// Each expression assigned and printed by a script of its own.
void expectValues(const std::vector<std::pair<std::string, std::string>>& cases, const std::string& prelude = "") {
  std::vector<Snippet> snippets;
  for (const auto& [expression, value] : cases) {
    // `prelude` lands inside Main before the assignment, so it must end with a line break. `print`
    // adds none after the value, and the expected text has none either.
    snippets.push_back({mainWith(prelude + "X = " + expression + "\nprint X"), value, 0});
  }
  expectSnippets(snippets);
}

std::string scriptError(const std::string& text) { return "Script error: " + text + "\n"; }

// Operators of equal priority group from the left: 8 / 2 / 2 is 4 / 2 = 2, and 10 - 4 - 3 is 3.
// NOT takes just the operand beside it, so NOT 1 + 1 is 0 + 1 = 1, where NOT (1 + 1) would give 0.
// AND, OR and XOR work on bits: 1 AND 2 is 0 although both numbers are true.
TEST(VorbicOperators, PriorityGroupingAndPrefixOperators) {
  expectValues({
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"1 - 2 * 3 + 4", "-1"},
      {"8 / 2 / 2", "2"},
      {"2 * 3 - 4 * 5", "-14"},
      {"10 - 4 - 3", "3"},
      {"-5", "-5"},
      {"- - 5", "5"},
      {"-(2 + 3) * 2", "-10"},
      {"2 * -3", "-6"},
      {"NOT 0", "1"},
      {"NOT 5", "0"},
      {"NOT \"\"", "1"},
      {"NOT 1 + 1", "1"},
      {"1 + 2 = 3", "1"},
      {"1 < 2 AND 2 < 3", "1"},
      {"1 AND 2", "0"},
      {"1 OR 2", "3"},
      {"3 XOR 1", "2"},
      {"2 < = 3", "1"},
      {"3 >= 3", "1"},
      {"3 <> 3", "0"},
      {".5", "0.500000"},
      {"12abc", "12"},
  });
}

// HALF is 0 because the whole number on the left makes 1 / 2.0 a whole division. In the selection
// 1 + 2 * 3 folds to 7 and (1 + 2) * 2 to 6, so the selector 6 passes over the first case and
// takes the second.
TEST(VorbicOperators, ConstantOperationsFoldWhileParsing) {
  // Constants and case values must be constants once parsed: folding makes operations on literals so.
  expectSnippets({
      {"CONST MAXLIFE = 10 * 10, LOW = -5, NAME = \"a\" + 1, HALF = 1 / 2.0\n" +
           mainWith("print MAXLIFE, \" \", LOW, \" \", NAME, \" \", HALF"),
       "100 -5 a1 0", 0},
      {mainWith("SELECT CASE 6\nCASE 1 + 2 * 3\nprint \"seven\"\nCASE (1 + 2) * 2\nprint \"six\"\nEND SELECT"), "six",
       0},
  });
}

TEST(VorbicOperators, MixedTypesFollowTheLeftOperand) {
  expectValues({
      {"1 + 2.5", "3"},
      {"2.5 + 1", "3.500000"},
      {"\"a\" + 1", "a1"},
      {"1 + \"2\"", "3"},
      {"\"7\" - 2", "5"},
      {"\"x\" + 1.5", "x1.500000"},
      {"1 = 1.9", "1"},
      {"1.2 = 1.7", "1"},
      {"1 = \"1\"", "1"},
      {"1.5 = \"1.5\"", "0"},
      {"7 / 2", "3"},
      {"-7 / 2", "-3"},
      {"-7 MOD 2", "-1"},
      {"7.0 / 2", "3.500000"},
      {"7 / 2.0", "3"},
      {"\"abc\" = \"abc\"", "1"},
      {"\"abc\" = \"ABC\"", "0"},
      {"\"abc\" < \"abd\"", "0"},
      {"1.5 < 2", "1.000000"},
      {"2 < 1.5", "0"},
      {"2147483647 + 1", "-2147483648"},
      {"-2147483647 - 2", "2147483647"},
      {"65536 * 65536", "0"},
      {"99999999999", "2147483647"},
  });
}

// The prelude makes three odd values: U is declared but unassigned, N is not a number, and B is
// 10^10, beyond 32 bits. For MOD, B is held at the nearest whole number there is: 2147483647 MOD 7
// is 1, and on the negative side -2147483648 MOD 7 is -2. Wrapping or the true value would give
// other remainders. N counts as 0 there.
TEST(VorbicOperators, UnassignedValuesAndNotANumber) {
  expectValues(
      {
          {"U", "undefined"},
          {"U + 1", "undefined"},
          {"U < 1", "undefined"},
          {"U = 0", "1"},
          {"U = \"undefined\"", "1"},
          {"1.0 < U", "0.000000"},
          {"1.0 >= U", "0.000000"},
          {"N = 0", "1"},
          {"N < 1.0", "0.000000"},
          {"N > 1.0", "0.000000"},
          {"N MOD 3", "0"},
          {"isNull(U)", "1"},
          {"isNull(U, 0)", "0"},
          {"isNull()", "1"},
          {"B MOD 7", "1"},
          {"(0.0 - B) MOD 7", "-2"},
      },
      "DIM U\nN = 0.0 / 0\nB = 100000.0 * 100000\n");
}

// With a variable as divisor the error comes at run time; with two literals it comes from folding,
// so the script is refused and the `print 1` before it never runs. The overflow case divides
// -2147483648 by -1, whose result 2147483648 is one more than the type holds. Real division by
// zero is no error: 1.0 / 0 is infinite and so greater than 1.
TEST(VorbicOperators, DivisionWithoutAResultIsAnError) {
  expectSnippets({
      {mainWith("X = 0\nprint 1 / X"), "Runtime error: At line 3 : MAIN: Division by zero : /\n", 1},
      {mainWith("X = 0\nprint 1 MOD X"), "Runtime error: At line 3 : MAIN: Division by zero : MOD\n", 1},
      {mainWith("X = -1\nY = (-2147483647 - 1) / X"),
       "Runtime error: At line 3 : MAIN: Division overflow : /\n", 1},
      {mainWith("print 1\nprint 1 / 0"), scriptError("At line 3 : Division by zero : /"), 1},
      {"CONST C = 5 MOD 0\n", scriptError("At line 1 : Division by zero : MOD"), 1},
      {mainWith("print 1.0 / 0 > 1"), "1.000000", 0},
  });
}

// After a finished loop the counter holds the first value beyond the limit, 4 for 1 TO 3; after
// EXIT FOR it keeps its current value. The literal STEP -1 counts down, but a step of -1 held in D
// and the step -0.5 are tested as upward loops, so 10 TO 1 and 1.0 TO 0 end before their first
// pass.
TEST(VorbicStatements, CountingLoops) {
  // St runs once after each of three passes, which leaves C at 3. The body may change the counter:
  // 1 becomes 1.5, the step makes it 2.5, the body 3.0, and 4.0 ends the loop. In the last case
  // the counter wraps from 2147483647 to -2147483648, which is still below the limit, so only the
  // EXIT FOR ends it.
  expectSnippets({
      {mainWith("FOR I = 1 TO 3\nprint I\nNEXT\nprint \" \", I"), "123 4", 0},
      {mainWith("FOR I = 3 TO 1 STEP -1\nprint I\nNEXT I"), "321", 0},
      {mainWith("FOR I = 1 TO 10 STEP 4\nprint I, \",\"\nNEXT"), "1,5,9,", 0},
      {mainWith("D = -1\nFOR I = 10 TO 1 STEP D\nprint I\nNEXT\nprint \"none\""), "none", 0},
      {mainWith("D = 2\nN = 5\nFOR I = 1 TO N STEP D\nprint I\nNEXT"), "135", 0},
      {mainWith("FOR I = 0.0 TO 1 STEP 0.5\nprint I, \" \"\nNEXT"), "0.000000 0.500000 1.000000 ", 0},
      {mainWith("FOR I = 1.0 TO 0 STEP -0.5\nprint I\nNEXT\nprint \"upwards\""), "upwards", 0},
      {mainWith("FOR I = 1 TO 5\nIF I = 3 THEN\nEXIT FOR\nEND IF\nNEXT\nprint I"), "3", 0},
      {mainWith("FOR I = 1 TO 2\nFOR J = 1 TO 3\nIF J = 2 THEN\nEXIT FOR\nEND IF\nprint I, J, \" \"\nNEXT\nNEXT"),
       "11 21 ", 0},
      {mainWith("FOR I = 5 TO 1\nprint I\nNEXT\nprint \"skipped\""), "skipped", 0},
      // the limit and the step are evaluated again on every pass
      {mainWith("N = 5\nFOR I = 1 TO N\nN = 2\nprint I\nNEXT"), "12", 0},
      {"DIM C\nFUNCTION St\nC = C + 1\nSt = 1\nEND FUNCTION\n" +
           mainWith("C = 0\nFOR I = 1 TO 3 STEP St()\nprint I\nNEXT\nprint C"),
       "1233", 0},
      {mainWith("FOR I = 1 TO 3\nI = 0.5 + I\nprint I, \" \"\nNEXT"), "1.500000 3.000000 ", 0},
      {mainWith("FOR I = 2147483646 TO 2147483647\nprint I, \" \"\nIF I < 0 THEN\nEXIT FOR\nEND IF\nNEXT"),
       "2147483646 2147483647 -2147483648 ", 0},
  });
}

// A condition after LOOP is tested before the first pass too: with I = 5, LOOP UNTIL I = 5 skips
// the body altogether. EXIT DO also leaves a WHILE loop. A condition is read as a whole number, so
// 0.5 is false.
TEST(VorbicStatements, ConditionalLoops) {
  expectSnippets({
      {mainWith("I = 0\nDO WHILE I < 3\nI = I + 1\nprint I\nLOOP"), "123", 0},
      {mainWith("I = 0\nDO UNTIL I = 3\nI = I + 1\nprint I\nLOOP"), "123", 0},
      {mainWith("I = 0\nDO\nI = I + 1\nprint I\nLOOP WHILE I < 2"), "12", 0},
      {mainWith("I = 5\nDO\nprint I\nLOOP UNTIL I = 5\nprint \"none\""), "none", 0},
      {mainWith("I = 0\nWHILE I < 3 LET I = I + 1\nprint I\nWEND"), "123", 0},
      {mainWith("I = 0\nDO\nI = I + 1\nIF I = 4 THEN\nEXIT DO\nEND IF\nLOOP\nprint I"), "4", 0},
      {mainWith("I = 0\nWHILE 1\nI = I + 1\nIF I = 2 THEN\nEXIT DO\nEND IF\nWEND\nprint I"), "2", 0},
      {mainWith("IF 0.5 THEN\nprint \"half\"\nELSE\nprint \"false\"\nEND IF\nIF \"1\" THEN\nprint \" true\"\nEND IF"),
       "false true", 0},
  });
}

// The value 2 stands in two lists; the first match wins and no later case runs. Count is called
// for the comparisons with 1, 2 and 3, then the match stops the search before CASE 4, so N ends at
// 3.
TEST(VorbicStatements, Selections) {
  const std::string cases =
      "SELECT CASE X\nCASE 1, 2\nprint \"low\"\nCASE 2, 3\nprint \"mid\"\nCASE -4\nprint \"neg\"\nEND SELECT\n";
  expectSnippets({
      {mainWith("X = 2\n" + cases), "low", 0},
      {mainWith("X = 3\n" + cases), "mid", 0},
      {mainWith("X = -4\n" + cases), "neg", 0},
      {mainWith("X = 9\n" + cases + "print \"none\""), "none", 0},
      // the selector is evaluated once for each comparison tried
      {"DIM N\nFUNCTION Count\nN = N + 1\nCount = 3\nEND FUNCTION\n" +
           mainWith("N = 0\nSELECT CASE Count()\nCASE 1, 2\nCASE 3\nprint \"three\"\nCASE 4\nEND SELECT\nprint N"),
       "three3", 0},
  });
}

// F keeps the 2 it was given before EXIT FUNCTION, since the F = 0 after the loop is not reached.
// An EXIT FOR with no loop around it leaves its IF block, and the function goes on after END IF.
TEST(VorbicStatements, ExitsAtEveryDepth) {
  expectSnippets({
      {"FUNCTION F\nFOR I = 1 TO 3\nSELECT CASE I\nCASE 2\nF = I\nEXIT FUNCTION\nEND SELECT\nNEXT\nF = 0\n"
       "END FUNCTION\n" + mainWith("print F()"),
       "2", 0},
      {mainWith("IF 1 THEN\nEXIT FOR\nprint \"skipped\"\nEND IF\nprint \"next\""), "next", 0},
      {mainWith("WHILE 1\nIF 1 THEN\nSELECT CASE 1\nCASE 1\nEXIT DO\nEND SELECT\nEND IF\nWEND\nprint \"out\""),
       "out", 0},
      {mainWith("print 1\nEXIT FUNCTION\nprint 2"), "1", 0},
  });
}

// `message` ends its line and `print` does not. An assignment copies, so Y keeps "abc" after X
// changes. Line ends may be CR, LF or both, and the last line may lack one. Script text stops at a
// zero byte; the `s` suffix keeps that byte in the C++ string, where a plain literal would end at
// it.
TEST(VorbicStatements, CallsAndAssignments) {
  expectSnippets({
      {mainWith("print(1), print(2)\nprint 3, 4"), "1234", 0},
      {mainWith("LET X = 5\nprint X"), "5", 0},
      {mainWith("LET print 7"), "7", 0},
      {mainWith("message \"hello\", 1"), "hello1\n", 0},
      {mainWith("X = \"abc\"\nY = X\nX = 1\nprint Y, X"), "abc1", 0},
      {mainWith("print \"(\", \")\""), "()", 0},
      {mainWith("IF \"<\" = \"<\" THEN\nprint \"same\"\nEND IF"), "same", 0},
      {mainWith("print \"a\\tb\\\\c\\q\\\""), "a\tb\\cq\"", 0},
      {mainWith("print \"two\nlines\""), "two\nlines", 0},
      {mainWith("Print 1\nPRINT 2 ' a comment\n' a comment line\nprint 3"), "123", 0},
      {"FUNCTION Main\r\n  print 1\r\n  print 2\rprint 3\nEND FUNCTION", "123", 0},
      {mainWith("print 1, 2") + "\0ignored"s, "12", 0},
  });
}

// The result has a place in the frame after the parameters, and a surplus argument fills it: F(1,
// 2, 3) prints 3 for F before F = A makes it 1. A fourth argument has no place left and is an
// error. Twice(Twice(4) + 4) is Twice(12) = 24, which also shows that the parameter X leaves
// Main's X alone.
TEST(VorbicFunctions, ArgumentsFillTheFrame) {
  const std::string f = "FUNCTION F(A, B)\nprint isNull(B), \" \", F, \" \"\nF = A\nEND FUNCTION\n";
  expectSnippets({
      {f + mainWith("print F(1)"), "1 undefined 1", 0},
      {f + mainWith("print F(1, 2, 3)"), "0 3 1", 0},
      {f + mainWith("print F(1, 2, 3, 4)"), "Runtime error: At line 6 : F: Too many parameters : F\n", 1},
      {"FUNCTION G\nEND FUNCTION\n" + mainWith("print G()"), "undefined", 0},
      {"FUNCTION Twice(X)\nTwice = X * 2\nEND FUNCTION\n" + mainWith("X = 4\nprint Twice(Twice(X) + X)"), "24", 0},
      {"FUNCTION F(F)\nF = F + 1\nEND FUNCTION\n" + mainWith("print F(1)"), "2", 0},
      {"DIM F\nFUNCTION F(A)\nF = A\nEND FUNCTION\n" + mainWith("F 5\nprint F"), "5", 0},
      // a DIM further down the body makes the name a local for the whole body
      {"DIM G\nFUNCTION Show\nprint G\nEND FUNCTION\n" + mainWith("G = 5\nDIM G\nShow\nprint G"), "undefined5", 0},
  });
}

// Inside a function its own name stands for its result, and each recursion here goes through a
// second function. Down and Deeper call each other without end; this must stop with an error,
// given at the line of the refused call and under the name of the function called.
TEST(VorbicFunctions, RecursionThroughAHelper) {
  const std::string fib =
      "FUNCTION Fib(N)\nIF N < 2 THEN\nFib = N\nELSE\nFib = Helper(N - 1) + Helper(N - 2)\nEND IF\n"
      "END FUNCTION\nFUNCTION Helper(N)\nHelper = Fib(N)\nEND FUNCTION\n";
  const std::string factorial =
      "FUNCTION Fact(N)\nFact = 1\nIF N > 1 THEN\nFact = N * Again(N - 1)\nEND IF\nEND FUNCTION\n"
      "FUNCTION Again(N)\nAgain = Fact(N)\nEND FUNCTION\n";
  const std::string deep = "FUNCTION Down(N)\nDown = Deeper(N + 1)\nEND FUNCTION\nFUNCTION Deeper(N)\nDeeper = Down(N)\n"
                           "END FUNCTION\n";
  expectSnippets({
      {fib + mainWith("print Fib(15)"), "610", 0},
      {factorial + mainWith("print Fact(10)"), "3628800", 0},
      {deep + mainWith("print Down(0)"), "Runtime error: At line 2 : DEEPER: Recursion too deep : DEEPER\n", 1},
  });
}

TEST(VorbicImports, FilesShareFunctionsAndGlobals) {
  ScriptFolder folder;
  // An unquoted import name is put in capitals and its dots become folders, so lib.counter is
  // found as LIB/COUNTER.fb; a quoted name is used as written.
  folder.write("LIB/COUNTER.fb", "DIM Count\nFUNCTION Bump(N)\nCount = Count + N\nBump = Count\nEND FUNCTION\n");
  folder.write("words.fb", "FUNCTION Word\nWord = \"word\"\nEND FUNCTION\n");
  // the importing file goes on after each import with the rest of its own tokens
  folder.write("main.fb", "IMPORT lib.counter\nDIM Before\nIMPORT \"words\"\nFUNCTION Main\nCount = 10\n"
                          "print Bump(2), Bump(3), \" \", Count, \" \", Word()\nEND FUNCTION\n");
  // Bump works on the same Count that Main sets: 10 + 2 = 12, then 12 + 3 = 15. Arguments are
  // evaluated from left to right, so Count already reads 15.
  EXPECT_EQ(folder.vorbic("run main.fb").output, "1215 15 word");

  // A second import of a file is not skipped: it is parsed again, and its first repeated
  // declaration is the error.
  folder.write("twice.fb", "IMPORT \"words\"\nIMPORT \"words\"\n");
  EXPECT_EQ(folder.vorbic("check twice.fb").output,
            "Script error: At line 2 : Failed to include the file words.fb : At line 1 : Function redefined : WORD\n");
  folder.write("twicedim.fb", "IMPORT lib.counter\nIMPORT lib.counter\n");
  EXPECT_EQ(folder.vorbic("check twicedim.fb").output,
            "Script error: At line 2 : Failed to include the file LIB/COUNTER.fb : At line 1 : Redim variable : COUNT\n");
}

TEST(VorbicImports, ImportedFilesAreCheckedOnTheirOwn) {
  ScriptFolder folder;
  folder.write("later.fb", "FUNCTION Helper\nEND FUNCTION\n");
  // Helper is unknown when Main calls it, but the import defines it, so the check at the end of
  // later.fb finds nothing open.
  folder.write("main.fb", "FUNCTION Main\nHelper\nEND FUNCTION\nIMPORT \"later\"\n");
  EXPECT_EQ(folder.vorbic("check main.fb").output, "");
  folder.write("early.fb", "FUNCTION Other\nEND FUNCTION\n");
  // Here the definition of Helper comes only after the import, too late for the check that runs
  // when early.fb ends.
  folder.write("main.fb", "FUNCTION Main\nHelper\nEND FUNCTION\nIMPORT \"early\"\nFUNCTION Helper\nEND FUNCTION\n");
  const ScriptResult early = folder.vorbic("run main.fb");
  EXPECT_EQ(early.output,
            "Script error: At line 4 : Failed to include the file early.fb : Function not implemented : HELPER : Helper "
            "is called at line 2 of main.fb before this file is imported, and this file does not define it: an IMPORT "
            "must stand before the functions that call functions defined after it\n");
  EXPECT_EQ(early.exitCode, 1);
}

TEST(VorbicImports, RuntimeErrorsNameTheImportedFile) {
  ScriptFolder folder;
  folder.write("LIB.fb", "\nFUNCTION Share(N)\nShare = 10 / N\nEND FUNCTION\n");
  folder.write("main.fb", "IMPORT lib\n" + mainWith("print Share(5)\nprint Share(0)"));
  EXPECT_EQ(folder.vorbic("run main.fb").output, "2Runtime error: At line 3 of LIB.fb : SHARE: Division by zero : /\n");
}

TEST(VorbicImports, ACycleOfImportsFails) {
  ScriptFolder folder;
  // Each level of import puts its own line and file before the message from below. The file given
  // on the command line counts as open already, which is why a.fb is refused at its second
  // appearance.
  folder.write("a.fb", "IMPORT \"b\"\n");
  folder.write("b.fb", "IMPORT \"a\"\n");
  EXPECT_EQ(folder.vorbic("check a.fb").output,
            "Script error: At line 1 : Failed to include the file b.fb : At line 1 : Failed to include the file a.fb "
            ": Circular import : a.fb\n");
  folder.write("self.fb", "IMPORT \"self\"\n");
  EXPECT_EQ(folder.vorbic("check self.fb").output,
            "Script error: At line 1 : Failed to include the file self.fb : Circular import : self.fb\n");
}

TEST(VorbicRunner, ReportsAndExitCodes) {
  expectSnippets({
      {mainWith("print 1"), "1", 0},
      {"FUNCTION Other\nEND FUNCTION\n", "Runtime error: At line 0 : MAIN: Function not found : MAIN\n", 1},
      // a script that fails to parse runs not at all, not even the functions before the error
      {mainWith("print 1") + "X = 2\n", scriptError("At line 4 : unknown word : X"), 1},
      {mainWith("Foo\nBar"),
       scriptError("At line 3 : Function not implemented : BAR : Bar is not defined (no variable, constant, function "
                   "or built-in of that name)"),
       1},
  });
  // `check` parses without running, so a correct script prints nothing. An empty file passes as
  // well, since a missing Main is an error of `run` alone.
  expectSnippets({{mainWith("print 1"), "", 0}, {"X", scriptError("At line 1 : unknown word : X"), 1}}, "check");
  EXPECT_EQ(runScript("", "check").exitCode, 0);

  ScriptFolder folder;
  folder.write("main.fb", "FUNCTION Other\nprint \"other\"\nEND FUNCTION\n");
  // A name after the file picks the function to run in place of Main, in any case of letters.
  EXPECT_EQ(folder.vorbic("run main.fb other").output, "other");
  EXPECT_EQ(folder.vorbic("check missing.fb").output,
            scriptError("Failed to open file. : missing.fb: No such file or directory"));
  // A pipe has no size to read beforehand.
  EXPECT_EQ(folder.vorbic("run /dev/stdin", mainWith("print \"piped\"")).output, "piped");
  // Without a file the exit code is 2, apart from the 1 of a script that fails.
  EXPECT_EQ(folder.vorbic("check").exitCode, 2);
}

TEST(VorbicRunner, GameBuiltinsAreKnownAndDoNothing) {
  // A game built-in accepts its arguments and leaves its result unassigned, hence isNull(X) is 1.
  // `system` is different: its command really runs, and its output appears in that of the script.
  expectSnippets({
      {mainWith("X = addPlayer(0, 1, \"hero\", \"Hero\", 100, 200)\nprint isNull(X)\nfadeIn\nendgame"), "1", 0},
      {mainWith("delay 1\nsystem \"echo hi\""), "hi\n", 0},
  });
  // The names of built-ins are taken, so a script cannot define a function called loadMap.
  expectSnippets({{"FUNCTION loadMap\nEND FUNCTION\n", scriptError("At line 1 : Function redefined : LOADMAP"), 1}},
                 "check");
}

}  // namespace
