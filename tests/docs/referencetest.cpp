// docs/scripting.md as the engine sees it. Each example is a fenced block
// tagged with its file ("fb examples/x.fb"), which must be the file's text,
// and a block of its output ("output examples/x.fb", or "output examples/x.fb
// level FRAMES" for the game examples), which running the file must give.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scriptbuiltins.h"

namespace {

struct Block {
  std::string tag;   // the fence's words after the opening backticks
  std::string text;  // the lines inside, each with its line end
};

// Reads the bytes unchanged, so a comparison also sees differences in line ends. A file that
// cannot be opened gives an empty string, which then fails against any block that has text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read on the first call and kept for the whole run, so the returned reference stays valid and the
// tests all work on one copy.
const std::string& reference() {
  static const std::string text = readFile(DOCS_DIR "/scripting.md");
  return text;
}

// Each line that starts with three backticks flips between outside and inside a block, whatever
// follows the backticks. A block still open at the end of the text is kept with the lines it has.
std::vector<Block> fencedBlocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream in(markdown);
  std::string line;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (open != nullptr) {
        open = nullptr;
      } else {
        blocks.push_back({line.substr(3), ""});
        // The pointer into the vector holds because push_back only runs while no block is open.
        // Adding a block while one is open could move the storage and leave it dangling.
        open = &blocks.back();
      }
    } else if (open != nullptr) {
      open->text += line + "\n";
    }
  }
  return blocks;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The output blocks: file, frames (empty for the language's examples) and text.
struct Example {
  std::string file;
  std::string frames;
  std::string output;
};

// Sorts blocks by the number of words in their tag: "output examples/x.fb" gives empty frames,
// "output examples/x.fb level 120" gives frames "120". Blocks with other tags are passed over.
std::vector<Example> examples() {
  std::vector<Example> found;
  for (const Block& block : fencedBlocks(reference())) {
    const std::vector<std::string> tag = words(block.tag);
    if (tag.size() == 2 && tag[0] == "output") found.push_back({tag[1], "", block.text});
    if (tag.size() == 4 && tag[0] == "output" && tag[2] == "level") found.push_back({tag[1], tag[3], block.text});
  }
  return found;
}

// Runs the command in the docs directory, so that paths such as examples/x.fb resolve as the
// reference writes them. Only standard output is collected.
std::string outputOf(const std::string& command) {
  FILE* pipe = popen(("cd '" DOCS_DIR "' && " + command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "cannot start " + command;
  std::string output;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

TEST(Reference, ShowsEachExampleAsItsFileIs) {
  std::vector<std::string> shown;
  for (const Block& block : fencedBlocks(reference())) {
    const std::vector<std::string> tag = words(block.tag);
    if (tag.size() != 2 || tag[0] != "fb") continue;
    SCOPED_TRACE(tag[1]);
    EXPECT_EQ(readFile(DOCS_DIR "/" + tag[1]), block.text);
    shown.push_back(tag[1]);
  }
  for (const auto& entry : std::filesystem::directory_iterator(DOCS_DIR "/examples")) {
    // Built in the form the tags use, so that a file without a block in the reference is found
    // too.
    const std::string file = "examples/" + entry.path().filename().string();
    EXPECT_NE(std::find(shown.begin(), shown.end(), file), shown.end()) << file << " is not in the reference";
  }
}

TEST(Reference, ListsTheBuiltInsInTheOrderOfTheTableEachWithAnExample) {
  const std::string& text = reference();
  // The line ends on both sides make this match the whole heading line, not a mention of it in
  // running text.
  const size_t section = text.find("\n## Built-in functions\n");
  ASSERT_NE(section, std::string::npos);
  std::vector<std::string> listed;
  std::istringstream in(text.substr(section));
  std::string line;
  while (std::getline(in, line)) {
    // The name starts after the five characters "### `" and runs to the next backtick: in "###
    // `Abs`" that is at 9, so 9 - 5 = 3 characters are taken.
    if (line.rfind("### `", 0) == 0) listed.push_back(line.substr(5, line.find('`', 5) - 5));
  }
  std::vector<std::string> table;
  for (const Zendrik::ScriptBuiltin& builtin : Zendrik::scriptBuiltinRows) table.push_back(builtin.name);
  EXPECT_EQ(listed, table);
  for (const std::string& name : table) {
    std::string file = name;
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(text.find("```fb examples/" + file + ".fb\n", section), std::string::npos) << name << " has no example";
  }
}

TEST(Reference, LanguageExamplesGiveTheOutputShown) {
  for (const Example& example : examples()) {
    if (!example.frames.empty()) continue;
    SCOPED_TRACE(example.file);
    EXPECT_EQ(outputOf("'" VORBIC_PROGRAM "' run " + example.file), example.output);
  }
}

#ifdef LEVEL_PROGRAM
TEST(ReferenceGame, GameExamplesGiveTheOutputShown) {
  for (const Example& example : examples()) {
    if (example.frames.empty()) continue;
    SCOPED_TRACE(example.file);
    // The frame count goes into the command as the text of the tag, without being parsed here.
    EXPECT_EQ(outputOf("'" LEVEL_PROGRAM "' --content '" DEMO_CONTENT "' --frames " + example.frames + " --no-world " +
                       example.file),
              example.output);
  }
}
#endif

}  // namespace
