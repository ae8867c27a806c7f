// Every syntax error, checked through `vorbic check` with its exact text, detail and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptrunner.h"

namespace {

struct ErrorCase {
  std::string script;
  // Holds neither the "Script error: " in front nor the line end that closes the output, as
  // expectErrors adds both. The form is "At line N : error : detail", and the detail may be empty
  // or itself a line end.
  std::string error;  // the engine's error text
};

// Parses each script in check mode and compares the whole output, so a second message or anything
// printed by the script would fail the case too. The expectations do not abort, so one wrong case
// does not hide those after it.
void expectErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    // Names the failing script in the report; without it, cases that expect the same error could
    // not be told apart.
    SCOPED_TRACE(c.script);
    const ScriptResult result = runScript(c.script, "check");
    EXPECT_EQ(result.output, "Script error: " + c.error + "\n");
    EXPECT_EQ(result.exitCode, 1);
  }
}

TEST(VorbicErrors, Lexer) {
  expectErrors({
      {mainWith("print \"abc\nprint 1"), "At line 2 : Unclosed string. : missing \""},
      {"FUNCTION Main\nX = 1\n", "At line 2 : Syntax not finished : the text ends inside FUNCTION Main: an END "
                                 "FUNCTION, END IF, END SELECT, NEXT, LOOP or WEND is missing"},
      // every kind of line end counts once; a line end inside a string literal does not count
      {"FUNCTION Main\r\n\r\nX = 1 +\r\n", "At line 3 : Syntax error: missing operand for : +"},
      {"FUNCTION Main\r\rX = 1 +\r", "At line 3 : Syntax error: missing operand for : +"},
      {"FUNCTION Main ' note\r\n' note\r\nX = 1 +", "At line 3 : Syntax error: missing operand for : +"},
      {"FUNCTION Main\nprint \"a\nb\"\nX = 1 +\n", "At line 3 : Syntax error: missing operand for : +"},
  });
}

TEST(VorbicErrors, TopLevel) {
  expectErrors({
      {"X = 1\n", "At line 1 : unknown word : X"},
      {mainWith("Foo\nBar"), "At line 3 : Function not implemented : BAR : Bar is not defined (no variable, constant, function or built-in of that name)"},
      {"DIM A\nDIM B, A\n", "At line 2 : Redim variable : A"},
      {"DIM A B\n", "At line 1 : Syntax error : B"},
      {"DIM A\nCONST A = 1\n", "At line 2 : Redefine variable : A"},
      {"CONST A\n", "At line 1 : Syntax error, missing '=' : \n"},
      {"DIM B\nCONST A = B\n", "At line 2 : Not a proper constant value : ="},
      {"CONST A = 1 B\n", "At line 1 : One or more operands are still in the stack : "},
      {"CONST A = 1 THEN\n", "At line 1 : Syntax error : THEN"},
      {"IMPORT nothere\n",
       "At line 1 : Failed to include the file NOTHERE.fb : Failed to open file. : NOTHERE.fb: No such file or directory"},
      {"FUNCTION F\nEND FUNCTION\nFUNCTION F\nEND FUNCTION\n", "At line 3 : Function redefined : F"},
      {"FUNCTION print\nEND FUNCTION\n", "At line 1 : Function redefined : PRINT"},
      {"FUNCTION 1\n", "At line 1 : Syntax error : 1"},
      {"FUNCTION F X\n", "At line 1 : Syntax error, missing ( : X"},
      {"FUNCTION F(A, A)\n", "At line 1 : Parameter redefined : A"},
      {"FUNCTION F(A, 1)\n", "At line 1 : Syntax error, unknown word : 1"},
      {"FUNCTION F(A) B\n", "At line 1 : Need a new line at : B"},
      {"FUNCTION F\nCONST X = 1\n", "At line 2 : Missing END FUNCTION : CONST"},
      {"FUNCTION G\nEND FUNCTION\nFUNCTION F\nG = 1\nEND FUNCTION\n",
       "At line 4 : Name conflicts against a function name. : G : a function, or a built-in, has this name; a "
       "variable needs a name of its own"},
      {"FUNCTION F(X)\nDIM X\nEND FUNCTION\n", "At line 2 : Redim variable : X"},
      {"FUNCTION F\nY = Z + 1\nEND FUNCTION\nDIM Z\n",
       "At line 2 : Function not implemented : Z : Z is declared further down the file: a top-level DIM or CONST "
       "must stand before the functions that use it"},
  });
}

TEST(VorbicErrors, Statements) {
  expectErrors({
      {mainWith("IF 1 TO"), "At line 2 : Syntax error, missing THEN : TO"},
      {mainWith("IF 1 THEN print 1"), "At line 2 : Need a new line at : PRINT"},
      {mainWith("IF 1 THEN\nEND\nEND IF"), "At line 3 : Syntax error, missing END IF : \n"},
      {mainWith("FOR I 1 TO 2"), "At line 2 : Syntax error, missing '=' : 1"},
      {mainWith("FOR I = 1 STEP 2"), "At line 2 : Syntax error, missing 'TO' : STEP"},
      {mainWith("FOR I = 1 TO 2\nWEND"), "At line 3 : Syntax error, missing 'NEXT' : WEND"},
      {mainWith("FOR I = 1 TO 2\nNEXT J"), "At line 3 : Syntax error, missing 'FOR' for NEXT : J"},
      {mainWith("DO X"), "At line 2 : Syntax error, missing 'WHILE' or 'UNTIL' for 'DO' : X"},
      {mainWith("DO WHILE 1\nWEND"), "At line 3 : Syntax error, missing 'LOOP' for 'DO' : WEND"},
      {mainWith("DO\nLOOP X"), "At line 3 : Syntax error, missing 'WHILE' or 'UNTIL' for 'LOOP' : X"},
      {mainWith("DO WHILE 1\nLOOP UNTIL 1"), "At line 3 : Need a new line at : UNTIL"},
      {mainWith("WHILE 1\nNEXT"), "At line 3 : Syntax error, missing 'WEND' for 'WHILE' : NEXT"},
      {mainWith("SELECT X"), "At line 2 : Syntax error, missing 'CASE' for 'SELECT' : X"},
      {mainWith("SELECT CASE 1\nEND IF"), "At line 3 : Syntax error, missing 'SELECT' for 'END' : IF"},
      {mainWith("SELECT CASE 1\n\nCASE 1"), "At line 3 : Syntax error, missing 'CASE' : \n"},
      {mainWith("SELECT CASE 1\nCASE 1\nEND IF"), "At line 4 : Syntax error, missing 'CASE' : IF"},
      {"CONST Y = 2\n" + mainWith("X = 1\nSELECT CASE X\nCASE Y"),
       "At line 5 : Error: case value should be a constant : "},
      {mainWith("EXIT WHILE"), "At line 2 : Syntax error, invalid procedure : WHILE"},
      {mainWith("LET 1 = 2"), "At line 2 : Syntax error, not a valid name : 1"},
      {"CONST C = 1\n" + mainWith("C = 2"), "At line 3 : Error, trying to assign a new value to a constant : ="},
      {"CONST C = 1\n" + mainWith("FOR C = 1 TO 2\nNEXT"),
       "At line 3 : Error, trying to assign a new value to a constant : ="},
      {mainWith("print(1) 2"), "At line 2 : Error, should be endline or comma : 2"},
      {mainWith("print(1), 2"), "At line 2 : Error, should be symbol after comma : 2"},
      {mainWith("X = 1, Y = 2"), "At line 2 : Need a new line at : ,"},
      {mainWith("CALL print"), "At line 2 : Missing END FUNCTION : CALL"},
      {mainWith("IF 1 THEN\nDIM X\nDIM X\nEND IF"), "At line 4 : Redim variable : X"},
      {mainWith("IF 1 THEN\nDIM X\nprint X\nEND IF"),
       "At line 4 : Function not implemented : X : X is not defined (no variable, constant, function or built-in of "
       "that name)"},
  });
}

// An expression has to leave exactly one value, so "1 2" with two and an empty right side with
// none give the same error. The later cases place the same missing operand in arguments, loop
// bounds, nested blocks and after blank lines, to show that the line stays that of the expression.
TEST(VorbicErrors, Expressions) {
  expectErrors({
      {mainWith("X = 1 2"), "At line 2 : One or more operands are still in the stack : "},
      {mainWith("X ="), "At line 2 : One or more operands are still in the stack : "},
      {mainWith("X = 1 +"), "At line 2 : Syntax error: missing operand for : +"},
      {mainWith("X = -"), "At line 2 : Syntax error: missing operand for : -"},
      {mainWith("DIM A\nX = A[1]"), "At line 3 : Internal error: failed to determine the operator : ]"},
      {mainWith("print(1 TO 2)"), "At line 2 : Missing ',' before : TO"},
      {mainWith("X = 1 + print(1 TO 2)"), "At line 2 : Missing ',' before : TO"},
      {mainWith("X = 1 + print(1 +)"), "At line 2 : Syntax error: missing operand for : +"},
      {mainWith("FOR I = 1 TO 1 +\nNEXT"), "At line 2 : Syntax error: missing operand for : +"},
      {mainWith("IF 1 THEN\nFOR I = 1 TO 1 +\nNEXT\nEND IF"), "At line 3 : Syntax error: missing operand for : +"},
      {mainWith("X = 1\n\nWHILE X <\nWEND"), "At line 4 : Syntax error: missing operand for : <"},
      {mainWith("\nY = 1 + isNull(1 +)"), "At line 3 : Syntax error: missing operand for : +"},
  });
}

// A name that is no variable reads as a call; where that goes wrong, the
// error says what the name is, as written, or that it names nothing.
TEST(VorbicErrors, NamesThatNameNothing) {
  const std::string g = "FUNCTION G(A, B)\nEND FUNCTION\nFUNCTION Announce(Text)\nEND FUNCTION\n";
  // Ends without a suggestion, although the script also has a function with the one-letter name G.
  const std::string y = "Y is not defined (no variable, constant, function or built-in of that name)";
  // The last two cases leave out the prefix because their declarations must follow Main. A
  // function may be defined below its use, so Later is recognised as one and the hint is about
  // brackets; a DIM below its use does not count, so W is reported as declared too late.
  expectErrors({
      {g + mainWith("X = G(1, Y)"), "At line 6 : One or more operands are still in the stack : " + y},
      {g + mainWith("X = 1 + G(Y, 1)"), "At line 6 : One or more operands are still in the stack : " + y},
      {g + mainWith("IF Y THEN\nEND IF"), "At line 6 : One or more operands are still in the stack : " + y},
      {g + mainWith("X = G(1, Y + 1)"), "At line 6 : Missing ',' before : ) : " + y},
      {g + mainWith("X = Y + 1"), "At line 6 : Function not implemented : Y : " + y},
      {g + mainWith("\nAnnouce \"Ridge started\""),
       "At line 7 : Function not implemented : ANNOUCE : Annouce is not defined (no variable, constant, function or "
       "built-in of that name); did you mean Announce?"},
      {mainWith("X = IsNul(1)"), "At line 2 : Function not implemented : ISNUL : IsNul is not defined (no variable, "
                                 "constant, function or built-in of that name); did you mean isNull?"},
      {mainWith("X = G(1, Later)") + "FUNCTION Later\nEND FUNCTION\nFUNCTION G(A, B)\nEND FUNCTION\n",
       "At line 2 : One or more operands are still in the stack : Later is a function; called without brackets it "
       "takes the rest of the line as its arguments: write Later() or Later(…)"},
      {mainWith("X = isNull(1, W)") + "DIM W\n",
       "At line 2 : One or more operands are still in the stack : W is declared further down the file: a top-level "
       "DIM or CONST must stand before the functions that use it"},
  });
}

TEST(VorbicErrors, LimitsThatKeepScriptsSafe) {
  std::string nested;
  for (int i = 0; i < 120; ++i) nested += "IF 1 THEN\n";
  const ScriptResult deepBlocks = runScript(mainWith(nested), "check");
  EXPECT_EQ(deepBlocks.output, "Script error: At line 102 : Nesting too deep : IF\n");

  std::string calls = "X = ";
  // None of the brackets is closed, so the depth must be noticed while they are being opened.
  for (int i = 0; i < 120; ++i) calls += "print(";
  const ScriptResult deepCalls = runScript(mainWith(calls), "check");
  EXPECT_EQ(deepCalls.output, "Script error: At line 2 : Nesting too deep : (\n");

  // The chain ends in a variable because a constant could be folded while parsing, which would
  // leave no deep expression to refuse.
  std::string chain = "DIM A\nFUNCTION Main\nX = NOT";
  for (int i = 0; i < 1100; ++i) chain += " NOT";
  const ScriptResult deepExpression = runScript(chain + " A\nEND FUNCTION\n", "check");
  EXPECT_EQ(deepExpression.output, "Script error: At line 3 : Nesting too deep : \n");

  // V0 is written here and the loop adds V1 to V4999. The error at V4095 means that the 4095 names
  // V0 to V4094 fit and the next one does not.
  std::string names = "FUNCTION Main\nDIM V0";
  for (int i = 1; i < 5000; ++i) names += ", V" + std::to_string(i);
  const ScriptResult manyLocals = runScript(names + "\nEND FUNCTION\n", "check");
  EXPECT_EQ(manyLocals.output, "Script error: At line 2 : Too many variables : V4095\n");

  // Runs the script instead of checking it, so the error is a runtime one and names the function.
  // The text doubles on every pass and the loop has no exit, so only the bound on a text's length
  // ends it.
  const ScriptResult longText = runScript(mainWith("S = \"ab\"\nDO\nS = S + S\nLOOP"));
  EXPECT_EQ(longText.output, "Runtime error: At line 4 : MAIN: Text too long : +\n");
}

TEST(VorbicErrors, LimitsThatKeepMemoryBounded) {
  // The comment mark, the space and the line end bring the file to 2097155 bytes, three over the
  // bound.
  const ScriptResult longFile = runScript("' " + std::string(2 << 20, 'x') + "\n", "check");
  EXPECT_EQ(longFile.output, "Script error: At line 1 : Script too long : more than 2097152 bytes\n");

  // Makes about 600000 tokens from roughly 600 KB of text, well below the size bound, so it is the
  // token bound that is met first.
  std::string arguments = "print 1";
  for (int i = 0; i < 300000; ++i) arguments += ",1";
  const ScriptResult manyTokens = runScript(mainWith(arguments), "check");
  EXPECT_EQ(manyTokens.output, "Script error: At line 2 : Too many tokens : 1\n");

  // A text of 64 KiB copied into the locals of twenty nested calls, and held
  // by operands that wait for a call, each reach 26 MB of text.
  const std::string longText =
      "DIM T\nFUNCTION Main\nT = \"ab\"\nFOR I = 1 TO 15\nT = T + T\nNEXT\nprint Keep(1)\nEND FUNCTION\n";
  // Closes the IF and the function Keep that both scripts leave open, then adds Again, which calls
  // Keep back. The test N < 20 ends the recursion at Keep(20).
  const std::string again = "\nEND IF\nEND FUNCTION\nFUNCTION Again(N)\nAgain = Keep(N)\nEND FUNCTION\n";
  std::string locals;
  // Gives each call of Keep twenty local copies of T. The bound of 16777216 bytes equals 256 texts
  // of 64 KiB, while twenty calls would hold 400.
  for (int i = 0; i < 20; ++i) locals += "V" + std::to_string(i) + " = T\n";
  const ScriptResult copies =
      runScript(longText + "FUNCTION Keep(N)\n" + locals + "IF N < 20 THEN\nKeep = Again(N + 1)" + again);
  EXPECT_EQ(copies.output, "Runtime error: At line 20 : KEEP: Too much text in use : more than 16777216 bytes\n");
  std::string waiting = "Again(N + 1)";
  // Wraps the call in twenty comparisons, (T = (T = ... Again(N + 1))). Each has its left operand
  // T ready and must hold it until the call on the right returns, so text piles up without any
  // local variable.
  for (int i = 0; i < 20; ++i) waiting = "(T = " + waiting + ")";
  const ScriptResult held = runScript(longText + "FUNCTION Keep(N)\nIF N < 20 THEN\nKeep = " + waiting + again);
  EXPECT_EQ(held.output, "Runtime error: At line 11 : KEEP: Too much text in use : more than 16777216 bytes\n");
}

}  // namespace
