// The engine's interface where a script run cannot reach: value conversions,
// the error text, host functions, the run-time stack and stopping a script.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vorbicscript.h"

namespace {

VorbicVariable text(const std::string& s) {
  VorbicVariable v;
  v.setString(s);
  return v;
}

VorbicVariable number(float f) {
  VorbicVariable v;
  v.setFloat(f);
  return v;
}

TEST(VorbicVariableTest, IntegerConversions) {
  // Text gives the number it starts with, after leading blanks, and 0 when there is none. Floats
  // lose their fraction towards zero. Values outside the range of int stop at its limits and NaN
  // gives 0, because a plain C++ cast of such a float is undefined.
  const std::vector<std::pair<VorbicVariable, int>> cases = {
      {text("12abc"), 12},
      {text("abc"), 0},
      {text(""), 0},
      {text("  -7x"), -7},
      {text("99999999999"), std::numeric_limits<int>::max()},
      {number(-2.7f), -2},
      {number(2.7f), 2},
      {number(std::nanf("")), 0},
      {number(3e9f), std::numeric_limits<int>::max()},
      {number(-3e9f), std::numeric_limits<int>::min()},
      {number(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max()},
      {VorbicVariable(), 0},
  };
  for (const auto& [value, expected] : cases) {
    // getString() stores the text it makes, so the failure message works on a copy and leaves the
    // tested value alone.
    VorbicVariable copy = value;
    EXPECT_EQ(value.getInteger(), expected) << copy.getString();
  }
}

TEST(VorbicVariableTest, FloatConversions) {
  VorbicVariable integer;
  integer.setInteger(-3);
  EXPECT_EQ(integer.getFloat(), -3.0f);
  // Text is read as far as it forms a number, and one too large becomes infinity. A variable
  // without a value gives NaN here, though its integer value is 0.
  EXPECT_EQ(text("2.5x").getFloat(), 2.5f);
  EXPECT_EQ(text("1e99").getFloat(), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(VorbicVariable().getFloat()));
}

TEST(VorbicVariableTest, TextConversionsFillTheCacheOnly) {
  VorbicVariable f = number(1.5f);
  EXPECT_EQ(f.getString(), "1.500000");
  EXPECT_EQ(f.type, TypeFloat);

  VorbicVariable none;
  EXPECT_EQ(none.getString(), "undefined");
  EXPECT_EQ(none.type, TypeNone);

  VorbicVariable v = text("hello");
  // Setting a number leaves the old text in stringValue, so that field may be stale. getString()
  // has to go by the type and rebuild the text, even when the field is not empty.
  v.setInteger(-42);
  EXPECT_EQ(v.type, TypeInteger);
  EXPECT_EQ(v.stringValue, "hello");
  EXPECT_EQ(v.getString(), "-42");
  EXPECT_EQ(v.stringValue, "-42");

  // The longest text a finite float can give: a sign, 39 digits, the point and 6 decimals make 47
  // characters.
  VorbicVariable largest = number(-std::numeric_limits<float>::max());
  EXPECT_EQ(largest.getString().size(), 47u);
}

TEST(VorbicVariableTest, NewValueIsEmpty) {
  const VorbicVariable v;
  EXPECT_EQ(v.type, TypeNone);
  EXPECT_EQ(v.integerValue, 0);
  EXPECT_EQ(v.floatValue, 0.0f);
  EXPECT_TRUE(v.stringValue.empty());
  EXPECT_FALSE(v.global);
  EXPECT_FALSE(v.constant);
}

TEST(VorbicScriptTest, ErrorTextFormats) {
  VorbicScript script;
  EXPECT_EQ(script.getLastError(), "No error. : ");
  EXPECT_FALSE(script.parse("FUNCTION F\n"));
  EXPECT_EQ(script.getLastError(),
            "At line 1 : Syntax not finished : the text ends inside FUNCTION F: an END FUNCTION, END IF, END SELECT, "
            "NEXT, LOOP or WEND is missing");
  EXPECT_EQ(script.getLastCause(),
            "the text ends inside FUNCTION F: an END FUNCTION, END IF, END SELECT, NEXT, LOOP or WEND is missing");
  EXPECT_FALSE(script.load("/no/such/file.fb"));
  EXPECT_EQ(script.getLastError(), "Failed to open file. : /no/such/file.fb: No such file or directory");
  EXPECT_TRUE(script.parse(""));
  EXPECT_EQ(script.getLastError(), "Failed to open file. : /no/such/file.fb: No such file or directory");
}

TEST(VorbicScriptTest, LoadReadsFilesOfUnknownSize) {
  VorbicScript script;
  // The size of a file under /proc reads as 0; its first word shows that its text was read.
  EXPECT_FALSE(script.load("/proc/self/status"));
  EXPECT_EQ(script.getLastError(), "At line 1 : unknown word : NAME");
  EXPECT_FALSE(script.load("/"));
  EXPECT_EQ(script.getLastError(), "Failed to open file. : /: Is a directory");
}

// A function of `count` lines, each adding `terms` times the same operand.
std::string sums(const std::string& name, int count, int terms, const std::string& operand) {
  std::string text = "FUNCTION " + name + "\n";
  for (int line = 0; line < count; ++line) {
    text += "X = " + operand;
    // Starts at 1 because the operand already stands there once: three terms of A give X = A+A+A.
    for (int i = 1; i < terms; ++i) text += "+" + operand;
    text += "\n";
  }
  return text + "END FUNCTION\n";
}

TEST(VorbicScriptTest, WhatParsingKeepsIsBounded) {
  // Folding keeps no nodes of its operands, so long sums of constants fit again and again.
  VorbicScript constants;
  // Each line of 1000 constants folds into a single value, so even three such functions stay far
  // from the bound.
  for (const char* name : {"F", "G", "H"}) {
    EXPECT_TRUE(constants.parse(sums(name, 200, 1000, "1"))) << constants.getLastError();
  }
  // The nodes that stay, here those of variables, are bounded across all that one engine parses.
  VorbicScript variables;
  EXPECT_TRUE(variables.parse("DIM A\n" + sums("F", 200, 1000, "A")));
  EXPECT_FALSE(variables.parse(sums("G", 200, 1000, "A")));
  EXPECT_EQ(variables.getLastError(), "At line 64 : Script too large : +");
}

TEST(VorbicScriptTest, TheSizeBoundEndsAnyRunOfCharacters) {
  // A name, a text and a comment running across the bound each end there, on
  // the line where the bound falls; a text's line ends do not count as lines.
  const std::string pastTheBound(2 << 20, 'x');
  for (const char* opening : {"X", "X = \"\n", "' "}) {
    VorbicScript script;
    EXPECT_FALSE(script.parse("\n\n" + std::string(opening) + pastTheBound));
    EXPECT_EQ(script.getLastError(), "At line 3 : Script too long : more than 2097152 bytes") << opening;
  }
}

TEST(VorbicScriptTest, FoldingErrorsStayInsideParse) {
  VorbicScript script;
  // Both operands are constants, so the division happens while parsing. The error must come back
  // as a false result with the line set, although Main is never run.
  EXPECT_FALSE(script.parse("FUNCTION Main\nX = 1 MOD 0\nEND FUNCTION\n"));
  EXPECT_EQ(script.getLastError(), "At line 2 : Division by zero : MOD");
}

// The value of an expression as "kind:text", or the error it raises.
std::string kept;

void keep(std::vector<VorbicVariable>& stack, VorbicVariable&, int count) {
  // The arguments are still on the stack during the call, so the last one is at its back. The kind
  // is the type's number: in the results below 1 is an integer, 2 a text and 3 a float.
  if (count == 1) kept = std::to_string(stack.back().type) + ":" + stack.back().getString();
}

// `use` puts the expression where "@" stands: as an argument, by default.
std::string outcome(const std::string& left, const std::string& right, const std::string& expression,
                    const std::string& use = "keep(@)") {
  VorbicScript script;
  script.addFunction("keep", keep);
  const size_t at = use.find('@');
  const std::string statement = use.substr(0, at) + expression + use.substr(at + 1);
  // The expression stands on line 8 whichever way it is computed.
  if (!script.parse("DIM A, B\nFUNCTION Id(V)\nId = V\nEND FUNCTION\nFUNCTION Main\nA = " + left + "\nB = " + right +
                    "\n" + statement + "\nEND FUNCTION\n")) {
    return "syntax error: " + script.getLastError();
  }
  kept.clear();
  if (!script.run("Main")) return "runtime error: " + script.getLastError();
  return kept;
}

// Every operation is computed on constants while parsing, on variables by the
// native integer path or the general one, around a call on either side, as
// an assignment, also of a variable and a constant, of a call, and with calls
// on one side or both, and as a branch's test, also of a variable and a constant;
// all must agree, also on the error, which folding reports as a syntax error.
TEST(VorbicScriptTest, EveryWayOfComputingAnOperationAgrees) {
  struct Case {
    std::string left, op, right;
    std::string result;  // kind:text, or "error:" and the error's text and detail
  };
  const std::string minimum = "(-2147483647 - 1)";
  const std::vector<Case> cases = {
      {"1", "+", "2", "1:3"},
      {"2147483647", "+", "1", "1:-2147483648"},
      {"1", "+", "2.5", "1:3"},
      {"2.5", "+", "1", "3:3.500000"},
      {"\"a\"", "+", "1", "2:a1"},
      {"1", "+", "\"2\"", "1:3"},
      {"\"x\"", "+", "1.5", "2:x1.500000"},
      {"\"a\"", "+", "\"b\"", "2:ab"},
      {"5", "-", "7", "1:-2"},
      {"\"7\"", "-", "2", "1:5"},
      {"7.5", "-", "2", "3:5.500000"},
      {"-2147483647", "-", "2", "1:2147483647"},
      {"65536", "*", "65536", "1:0"},
      {"2.5", "*", "2", "3:5.000000"},
      {"\"3\"", "*", "4", "1:12"},
      {"7", "/", "2", "1:3"},
      {"-7", "/", "2", "1:-3"},
      {"7", "/", "-2", "1:-3"},
      {"7.0", "/", "2", "3:3.500000"},
      {"7", "/", "2.0", "1:3"},
      {"1.0", "/", "0", "3:inf"},
      {"1", "/", "0", "error:Division by zero : /"},
      {minimum, "/", "-1", "error:Division overflow : /"},
      {"-7", "MOD", "2", "1:-1"},
      {"7", "MOD", "-2", "1:1"},
      {"7.5", "MOD", "2", "1:1"},
      {"\"9\"", "MOD", "4", "1:1"},
      {"1", "MOD", "0", "error:Division by zero : MOD"},
      {minimum, "MOD", "-1", "error:Division overflow : MOD"},
      {"1", "=", "1.9", "1:1"},
      {"1.2", "=", "1.7", "1:1"},
      {"1", "=", "\"1\"", "1:1"},
      {"1.5", "=", "\"1.5\"", "1:0"},
      {"\"abc\"", "=", "\"abc\"", "1:1"},
      {"\"abc\"", "=", "\"ABC\"", "1:0"},
      {"1", "<>", "2", "1:1"},
      {"1.2", "<>", "1.7", "1:0"},
      {"\"abc\"", "<>", "\"abc\"", "1:0"},
      {"1", "<", "2", "1:1"},
      {"\"abc\"", "<", "\"abd\"", "1:0"},
      {"1.5", "<", "2", "3:1.000000"},
      {"2", "<", "1.5", "1:0"},
      {"3", "<=", "3", "1:1"},
      {"2.5", "<=", "2", "3:0.000000"},
      {"3", ">", "2", "1:1"},
      {"\"5\"", ">", "4", "1:1"},
      {"3", ">=", "4", "1:0"},
      {"4.0", ">=", "4", "3:1.000000"},
      {"0", "NOT", "0", "1:1"},
      {"0", "NOT", "5", "1:0"},
      {"0", "NOT", "\"\"", "1:1"},
      {"0", "NOT", "0.5", "1:1"},
      {"1", "AND", "2", "1:0"},
      {"1.9", "AND", "1", "1:1"},
      {"1", "OR", "2", "1:3"},
      {"\"3\"", "OR", "4", "1:7"},
      {"3", "XOR", "1", "1:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + " " + c.op + " " + c.right);
    const std::string errorMark = "error:";
    const bool isError = c.result.compare(0, errorMark.size(), errorMark) == 0;
    const std::string error = isError ? c.result.substr(errorMark.size()) : "";
    const std::string folded = isError ? "syntax error: At line 8 : " + error : c.result;
    const std::string computed = isError ? "runtime error: At line 8 : MAIN: " + error : c.result;
    EXPECT_EQ(outcome(c.left, c.right, c.left + " " + c.op + " " + c.right), folded);
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " B"), computed);
    EXPECT_EQ(outcome(c.left, c.right, "Id(A) " + c.op + " B"), computed);
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " Id(B)"), computed);
    const std::string assigned = "X = @\nkeep(X)";
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " B", assigned), computed);
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " " + c.right, assigned), computed);
    EXPECT_EQ(outcome(c.left, c.right, "Id(A " + c.op + " B)", assigned), computed);
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " Id(B)", assigned), computed);
    EXPECT_EQ(outcome(c.left, c.right, "Id(A) " + c.op + " Id(B)", assigned), computed);
    const std::string branch = "IF @ THEN\nkeep(1)\nELSE\nkeep(0)\nEND IF";
    const std::string truth = outcome(c.left, c.right, "NOT NOT (A " + c.op + " B)");
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " B", branch), truth);
    EXPECT_EQ(outcome(c.left, c.right, "A " + c.op + " " + c.right, branch), truth);
  }
}

// A test of two comparisons joined by AND or OR runs as one step: in every
// form of test, on frame slots, globals and constants of every kind, it must
// go the way that the same condition goes when a call inside makes the test
// evaluate it in general.
TEST(VorbicScriptTest, TwoComparisonsInOneTestAgreeWithTheGeneralTest) {
  const std::vector<std::pair<std::string, std::string>> operands = {
      {"1", "2"}, {"2", "2"}, {"3", "-1"}, {"1.5", "2"}, {"2", "1.5"}, {"\"2\"", "2"}, {"\"b\"", "\"a\""}};
  const std::vector<std::string> conditions = {"A < B AND B > 0", "L = M OR L > 2", "L <> 1 AND B <= L",
                                               "A >= 2 OR M = 2", "1 < L AND L < 3", "L > M OR 2 <> A"};
  const std::string locals = "L = A\nM = B\n";
  const std::string twice = "N = N + 1\nIF N = 2 THEN\nEXIT DO\nEND IF\n";
  const std::vector<std::string> uses = {
      locals + "IF @ THEN\nkeep(1)\nELSE\nkeep(0)\nEND IF",
      locals + "keep(0)\nIF @ THEN\nkeep(1)\nEND IF",
      locals + "N = 0\nWHILE @\n" + twice + "WEND\nkeep(N)",
      locals + "N = 0\nDO UNTIL @\n" + twice + "LOOP\nkeep(N)",
  };
  for (const auto& [left, right] : operands) {
    for (const std::string& condition : conditions) {
      for (const std::string& use : uses) {
        SCOPED_TRACE(left + ", " + right + ": " + use.substr(locals.size()) + " with " + condition);
        EXPECT_EQ(outcome(left, right, condition, use), outcome(left, right, "Id(" + condition + ")", use));
      }
    }
  }
}

TEST(VorbicScriptTest, RunWithoutTheFunction) {
  VorbicScript script;
  EXPECT_FALSE(script.run("Main"));
  // MAIN stands there twice, first as the function the error belongs to and then as the detail.
  // The line is 0 because nothing ran.
  EXPECT_EQ(script.getLastError(), "At line 0 : MAIN: Function not found : MAIN");
}

std::vector<std::string> seen;

void record(std::vector<VorbicVariable>& stack, VorbicVariable& result, int count) {
  // The arguments are the top count entries with the first one deepest, so counting down from
  // count visits them in the order of the call.
  for (int i = count; i > 0; --i) seen.push_back(stack[stack.size() - i].getString());
  result.setInteger(count);
}

void popEverything(std::vector<VorbicVariable>& stack, VorbicVariable&, int) { stack.clear(); }

TEST(VorbicScriptTest, HostFunctions) {
  VorbicScript script;
  EXPECT_TRUE(script.addFunction("record", record));
  // Names ignore case, so this is the same function again. Further down, "taken" is refused too,
  // because the script has declared a variable of that name.
  EXPECT_FALSE(script.addFunction("RECORD", record));
  EXPECT_EQ(script.getLastError(), "function redefined : RECORD");
  EXPECT_TRUE(script.addFunction("popEverything", popEverything));
  // A is set to 5 before popEverything() empties the stack, so the last record shows whether that
  // value was lost.
  ASSERT_TRUE(script.parse("DIM Taken\nFUNCTION Main(A)\nA = 5\nTaken = record(1, \"two\", 3.5)\npopEverything(1, 2)\n"
                           "record A\nEND FUNCTION\n"));
  EXPECT_FALSE(script.addFunction("taken", record));
  seen.clear();
  EXPECT_TRUE(script.run("main"));
  // A host function that pops more than its arguments loses the caller's values but cannot corrupt the stack.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "two", "3.500000", "undefined"}));
}

// A division by a constant multiplies instead; it must give what dividing
// by the same number in a variable gives, for every sign and at the ends of
// the integers.
TEST(VorbicScriptTest, DivisionByAConstantAgreesWithDivision) {
  VorbicScript script;
  script.addFunction("record", record);
  std::string checks;
  for (const char* divisor : {"2", "3", "7", "10", "641", "65536", "1000000007", "2147483647"}) {
    const std::string d(divisor);
    checks += "D = " + d + "\nQ = N / " + d + "\nR = N MOD " + d + "\nS = D - N MOD " + d + "\nP = D + N / " + d +
              "\nIF Q <> N / D OR R <> N MOD D OR S <> D - N MOD D OR P <> D + N / D THEN\nrecord N, \" " + d +
              "\"\nEND IF\n";
  }
  ASSERT_TRUE(script.parse("FUNCTION Check(N)\n" + checks + "END FUNCTION\nFUNCTION Main\n"
                           "FOR N = -3000 TO 3000\nCheck N\nNEXT\nFOR N = -2147483647 TO -2147483640\nCheck N\nNEXT\n"
                           "Check -2147483647 - 1\nFOR N = 2147483640 TO 2147483646\nCheck N\nNEXT\n"
                           "FOR N = 1 TO 30\nCheck 1000000007 * N + 5\nCheck 2147483647 - 65536 * N\nNEXT\nEND FUNCTION\n"));
  seen.clear();
  ASSERT_TRUE(script.run("Main")) << script.getLastError();
  EXPECT_EQ(seen, std::vector<std::string>{});
}

// The same operations run again and again while their operands change kind:
// after a run on integers, each must still follow the type rules of the kinds
// it meets, whether its operand is a frame slot, a global, a constant or
// another operation.
TEST(VorbicScriptTest, OperationsFollowTheKindsTheyMeetOnEveryRun) {
  VorbicScript script;
  script.addFunction("record", record);
  ASSERT_TRUE(script.parse("DIM G\nFUNCTION Show(A)\nX = 1 + A MOD 4\nY = G * (A / 2)\n"
                           "record A + 1, A * G, A MOD 4 = 1, X, Y\nEND FUNCTION\n"
                           "FUNCTION Main\nG = 3\nShow 5\nShow \"7\"\nShow 2.5\nShow 5\nG = \"2\"\nShow 5\nEND FUNCTION\n"));
  seen.clear();
  ASSERT_TRUE(script.run("Main")) << script.getLastError();
  EXPECT_EQ(seen, (std::vector<std::string>{"6", "15", "1", "2", "6", "71", "21", "0", "4", "9", "3.500000", "7.500000",
                                            "0", "3", "3", "6", "15", "1", "2", "6", "6", "10", "1", "2", "4"}));
}

TEST(VorbicScriptTest, InvokeFunctionWithArgumentsOnTheStack) {
  VorbicScript script;
  ASSERT_TRUE(script.parse("DIM Total\nFUNCTION OnKill(id, x, y)\nTotal = Total + id * 100 + x * 10 + y\n"
                           "OnKill = Total\nEND FUNCTION\nFUNCTION Main\nTotal = 0\nEND FUNCTION\n"));
  // Sets Total to 0 first; a variable declared with DIM has no value yet. The run leaves nothing
  // on the stack, which the pushes below rely on.
  ASSERT_TRUE(script.run("Main"));
  std::vector<VorbicVariable>& stack = script.getRuntimeStack();
  EXPECT_TRUE(stack.empty());
  // Each round adds 1 * 100 + 2 * 10 + 3 = 123. The second gives 246 only if Total outlives the
  // call.
  for (int round = 1; round <= 2; ++round) {
    for (int value : {1, 2, 3}) {
      stack.emplace_back();
      stack.back().setInteger(value);
    }
    EXPECT_EQ(script.invokeFunction("ONKILL", 3).getInteger(), 123 * round);
    // The arguments stay on the stack after the call, so whoever pushed them has to remove them.
    EXPECT_EQ(stack.size(), 3u);
    stack.clear();
  }
  // Unlike run(), which returns false, invokeFunction() throws, so host code must catch the
  // exception.
  try {
    script.invokeFunction("ONPRESENT", 0);
    FAIL() << "no error";
  } catch (const VorbicRuntimeException& e) {
    EXPECT_EQ(e.getError(), "Function not found");
    EXPECT_EQ(e.getDetail(), "ONPRESENT");
    EXPECT_EQ(e.getFunction(), "ONPRESENT");
    EXPECT_EQ(e.getLine(), 0);
  }
  // The stack is empty here, so a count of 3 claims arguments that are not there; that must end in
  // an error, not in a read below the stack.
  EXPECT_THROW(script.invokeFunction("ONKILL", 3), VorbicRuntimeException);
}

// A host function is not handed the engine that calls it, so the test leaves a pointer here for
// stopNow().
VorbicScript* stopping = nullptr;

void stopNow(std::vector<VorbicVariable>&, VorbicVariable&, int) { stopping->requestStop(); }

TEST(VorbicScriptTest, StopRequestEndsTheScript) {
  VorbicScript script;
  stopping = &script;
  script.addFunction("stopNow", stopNow);
  script.addFunction("record", record);
  // The loop has no exit of its own, so only the request can end it. The record after it must not
  // run, yet run() still counts a stopped script as a success.
  ASSERT_TRUE(script.parse("FUNCTION Main\nDO\nstopNow\nLOOP\nrecord 1\nEND FUNCTION\n"));
  seen.clear();
  EXPECT_TRUE(script.run("Main"));
  EXPECT_TRUE(seen.empty());
}

TEST(VorbicScriptTest, StopRequestFromAnotherThread) {
  VorbicScript script;
  ASSERT_TRUE(script.parse("FUNCTION Spin\nDO\nLOOP\nEND FUNCTION\nFUNCTION Main\nWHILE 1\nSpin\nWEND\nEND FUNCTION\n"));
  std::thread runner([&] { EXPECT_TRUE(script.run("Main")); });
  // Gives the other thread time to get into the loops, so that the request meets a running script.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  script.requestStop();
  // If the request ended only Spin, Main would call it again and join() would never return.
  runner.join();
}

// Every statement counts as one step, and so do a branch's body and each
// pass of a loop: the script stops at the same place however it is run.
// Runs `text` under every step limit from 1 to `limits`: each record is made
// under the limits from its step on, and none under the lower ones.
void expectRecordsAtSteps(const std::string& text, const std::vector<std::pair<unsigned, std::string>>& records,
                          unsigned limits) {
  for (unsigned limit = 1; limit <= limits; ++limit) {
    SCOPED_TRACE(limit);
    VorbicScript script;
    script.addFunction("record", record);
    script.setStepLimit(limit);
    ASSERT_TRUE(script.parse(text));
    seen.clear();
    EXPECT_TRUE(script.run("Main"));
    std::vector<std::string> expected;
    for (const auto& [step, text] : records) {
      if (step <= limit) expected.push_back(text);
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST(VorbicScriptTest, StepLimitCountsStatementsBodiesAndPasses) {
  const std::string text =
      "FUNCTION Main\nrecord 1\nIF 1 THEN\nrecord 2\nEND IF\nIF 0 THEN\nrecord 0\nELSE\nrecord 3\nEND IF\n"
      "FOR I = 1 TO 2\nrecord 4\nNEXT\nWHILE I < 5\nI = I + 2\nrecord 5\nWEND\n"
      "SELECT CASE I\nCASE 1\nrecord 0\nCASE 5\nrecord 6\nEND SELECT\nrecord 7\nEND FUNCTION\n";
  // The step at which each record is made.
  expectRecordsAtSteps(text, {{1, "1"}, {4, "2"}, {7, "3"}, {11, "4"}, {14, "4"}, {19, "5"}, {24, "6"}, {26, "7"}}, 27);
}

// Assignments of calls and tests of two comparisons count their statements
// as any other; a limit lifted again bounds nothing.
TEST(VorbicScriptTest, StepLimitCountsCallsAndJoinedComparisonsAndCanBeLifted) {
  const std::string text =
      "FUNCTION Inc(N)\nInc = N + 1\nEND FUNCTION\nFUNCTION Main\nX = Inc(0)\nrecord X\n"
      "IF X = 1 AND X < 2 THEN\nrecord 2\nEND IF\nX = X + Inc(X)\nrecord X\nEND FUNCTION\n";
  expectRecordsAtSteps(text, {{3, "1"}, {6, "2"}, {9, "3"}}, 10);
  VorbicScript script;
  script.addFunction("record", record);
  script.setStepLimit(2);
  script.setStepLimit(0);
  ASSERT_TRUE(script.parse(text));
  seen.clear();
  EXPECT_TRUE(script.run("Main"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(VorbicScriptTest, StepLimitEndsAnEndlessLoop) {
  VorbicScript script;
  // Reaching the limit ends the script quietly: run() returns true, as it does for a requested
  // stop.
  script.setStepLimit(10000);
  ASSERT_TRUE(script.parse("FUNCTION Main\nWHILE 1\nWEND\nEND FUNCTION\n"));
  EXPECT_TRUE(script.run("Main"));
}

// None of a script that fails to parse can run, not even the functions whole
// before the error; the host functions stay, and a script parsed later runs.
TEST(VorbicScriptTest, FailedParseKeepsNoFunctionOfTheScript) {
  VorbicScript script;
  script.addFunction("record", record);
  ASSERT_TRUE(script.parse("FUNCTION Earlier\nrecord \"earlier\"\nEND FUNCTION\n"));
  EXPECT_FALSE(script.parse("FUNCTION Main\nrecord \"ran\"\nEND FUNCTION\nFUNCTION Broken\nIF 1\n"));
  seen.clear();
  EXPECT_FALSE(script.run("Main"));
  EXPECT_EQ(script.getLastError(), "At line 0 : MAIN: Function not found : MAIN");
  EXPECT_THROW(script.invokeFunction("BROKEN", 0), VorbicRuntimeException);
  EXPECT_TRUE(script.run("Earlier"));
  EXPECT_TRUE(script.parse("FUNCTION Main\nrecord \"again\"\nEND FUNCTION\n"));
  EXPECT_TRUE(script.run("Main"));
  EXPECT_EQ(seen, (std::vector<std::string>{"earlier", "again"}));
}

}  // namespace
