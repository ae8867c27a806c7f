// vorbic-check: the `check` command of `vorbic`, which starts it with its own
// arguments (see vorbic.cpp). A program of its own, for it judges content with
// the game's readers and so loads the game library, which `run` does without.
//
//   vorbic-check check [--content DIR] FILE
//
// It works in the content folder, as the game works in its own: imports and
// content resolve there. It prints the game's "Script error: " line for a
// failed parse on the standard output, as the game does, then one line per
// finding (scriptcheck.h) on the standard error, as compilers do, and exits 1
// when any finding is an error.

#include <allegro.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "checkcommand.h"
#include "scriptbuiltins.h"
#include "scriptcheck.h"
#include "systemcalls.h"
#include "vorbicscript.h"

namespace {

// A long script's syntax tree takes tens of megabytes, which the check writes
// once: faulted in as huge pages instead of thousands of small ones, that is
// a good part of the check's time. The heap grows by the reserve in one step,
// asked to be backed by huge pages, and is not given back while the check runs.
void preferHugePages() {
  constexpr size_t hugePage = 2 << 20;  // bytes
  constexpr size_t reserve = 30 << 20;  // below the largest mapping threshold malloc takes
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * reserve));
  const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
  void* volatile grown = std::malloc(reserve);  // kept, or the compiler drops the pair
  std::free(grown);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  const uintptr_t first = (start + hugePage - 1) / hugePage * hugePage;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

std::vector<Finding> inFileOrder(std::vector<Finding> found) {
  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return found;
}

std::vector<Finding> scriptFindings(VorbicScript& script, const std::string& file) {
  if (!script.load(file)) {
    std::printf("Script error: %s\n", script.getLastError().c_str());
    std::vector<Finding> found = parseErrorFindings(script, file);
    if (!found.empty()) return found;
    // Only names were left undefined: every call parsed is whole.
    found = undefinedCalls(script);
    for (Finding& finding : builtinCallFindings(script)) found.push_back(std::move(finding));
    for (Finding& finding : systemCallWarnings(script)) found.push_back(std::move(finding));
    return inFileOrder(std::move(found));
  }
  std::vector<Finding> found = builtinCallFindings(script);
  for (Finding& finding : systemCallWarnings(script)) found.push_back(std::move(finding));
  return inFileOrder(std::move(found));
}

// The sounds are read beside the parse, which takes the library for nothing.
std::vector<Finding> findings(VorbicScript& script, const std::string& file) {
  std::future<std::vector<Finding>> sounds = std::async(std::launch::async, soundFindings);
  std::vector<Finding> found = scriptFindings(script, file);
  for (Finding& finding : sounds.get()) found.push_back(std::move(finding));
  return found;
}

int check(const std::string& contentFolder, const std::string& shownFile) {
  std::string file = shownFile;
  std::error_code error;
  if (!contentFolder.empty()) {
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    std::filesystem::current_path(contentFolder, error);
    if (error) {
      std::fprintf(stderr, "vorbic: cannot work in the content folder %s\n", contentFolder.c_str());
      return 2;
    }
    file = absolute.string();
  }
  preferHugePages();
  // Only the bitmap loader is used: no display, keyboard or sound.
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "vorbic: cannot initialise the game library: %s\n", allegro_error);
    return 2;
  }
  set_color_depth(32);
  // Never freed: the process ends once the findings are out, and tearing a
  // long script's tree down node by node would take a good part of the check.
  auto* script = new VorbicScript;
  // Only their names and parameters matter: nothing runs.
  Zendrik::registerScriptBuiltins<Zendrik::SilentBuiltins>(*script);
  bool clean = true;
  std::vector<Finding> found = findings(*script, file);
  std::fflush(stdout);
  for (Finding& finding : found) {
    if (finding.file == file) finding.file = shownFile;
    std::fprintf(stderr, "%s\n", findingLine(finding).c_str());
    clean = clean && !finding.error;
  }
  std::fflush(stderr);
  std::_Exit(clean ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const std::optional<CheckCommand> command = checkCommand(arguments))
    return check(command->contentFolder, command->file);
  std::fprintf(stderr, "usage: vorbic check [--content DIR] FILE\n");
  return 2;
}
