// Allocation failure inside the engine: every allocation of a load, a parse
// and a run is made to fail in turn, and each time the engine reports it as an
// error instead of letting it escape, and stays usable. The program replaces
// the global allocation functions, so these tests run in a program of their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "vorbicscript.h"

namespace {

// Allocations that still succeed before one fails; negative while none is to fail.
long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// The memory comes from the replaced allocation function above, so `free` is its match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

const std::string script =
    "DIM G\nCONST K = \"abcdefghijklmnop\" + 1\nFUNCTION Twice(S)\nTwice = S + S\nEND FUNCTION\n"
    "FUNCTION Main\nG = K\nFOR I = 1 TO 3\nG = Twice(G) + I\nNEXT\nprint(G)\nEND FUNCTION\n";

std::string printed;

void print(std::vector<VorbicVariable>& stack, VorbicVariable&, int count) {
  for (int i = count; i > 0; --i) printed += stack[stack.size() - i].getString();
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Makes each allocation of `step` fail in turn, on an engine fresh from
// `prepare` each time, until the step meets no failure and succeeds; after each
// failed step, `checkFailure` looks at the engine.
template <typename Prepare, typename Step, typename Check>
void failEachAllocation(Prepare prepare, Step step, Check checkFailure) {
  for (long allowed = 0;; ++allowed) {
    VorbicScript engine;
    engine.addFunction("print", print);
    prepare(engine);
    allocationsBeforeFailure = allowed;
    const bool succeeded = step(engine);
    const bool failed = allocationsBeforeFailure < 0;
    allocationsBeforeFailure = -1;
    if (!failed) {
      EXPECT_TRUE(succeeded) << engine.getLastError();
      return;
    }
    SCOPED_TRACE("allocations before the failure: " + std::to_string(allowed));
    EXPECT_FALSE(succeeded);
    checkFailure(engine);
  }
}

void nothing(VorbicScript&) {}

TEST(VorbicMemory, ParseReportsAllocationFailure) {
  failEachAllocation(
      nothing, [](VorbicScript& engine) { return engine.parse(script); },
      [](VorbicScript& engine) { EXPECT_EQ(engine.getLastError(), "Out of memory : "); });
}

TEST(VorbicMemory, LoadReportsAllocationFailure) {
  const std::string file = (std::filesystem::temp_directory_path() / "vorbic-memory-test.fb").string();
  std::ofstream(file) << script;
  failEachAllocation(
      nothing, [&](VorbicScript& engine) { return engine.load(file); },
      [](VorbicScript& engine) { EXPECT_TRUE(startsWith(engine.getLastError(), "Out of memory : ")); });
  std::remove(file.c_str());
}

TEST(VorbicMemory, RunReportsAllocationFailureAndRunsAgain) {
  std::string expected = "abcdefghijklmnop1";
  for (const char* pass : {"1", "2", "3"}) expected = expected + expected + pass;
  failEachAllocation(
      [](VorbicScript& engine) { ASSERT_TRUE(engine.parse(script)); },
      [](VorbicScript& engine) { return engine.run("Main"); },
      [&](VorbicScript& engine) {
        EXPECT_EQ(engine.getLastError(), "At line 0 : MAIN: Out of memory : MAIN");
        printed.clear();
        EXPECT_TRUE(engine.run("Main"));
        EXPECT_EQ(printed, expected);
      });
}

void exhaust(std::vector<VorbicVariable>&, VorbicVariable&, int) { throw std::bad_alloc(); }

TEST(VorbicMemory, InvokeFunctionReportsAllocationFailure) {
  VorbicScript engine;
  engine.addFunction("exhaust", exhaust);
  ASSERT_TRUE(engine.parse("FUNCTION OnKill(id, x, y)\nexhaust\nEND FUNCTION\n"));
  std::vector<VorbicVariable>& stack = engine.getRuntimeStack();
  stack.resize(3);
  try {
    engine.invokeFunction("ONKILL", 3);
    FAIL() << "no error";
  } catch (const VorbicRuntimeException& e) {
    EXPECT_EQ(e.getError(), "Out of memory");
    EXPECT_EQ(e.getFunction(), "ONKILL");
  }
  EXPECT_EQ(stack.size(), 3u);
}

}  // namespace
