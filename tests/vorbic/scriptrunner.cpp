/*
 * Runs the `vorbic` program through the shell on files in a temporary folder and hands back its
 * output and exit code. The folder is made when a ScriptFolder is built and deleted with its
 * contents when that object ends, so scripts must be written and run while it lives. `command`
 * builds the shell line, and `commandOutput` starts it and reads the pipe to its end; the run that
 * also feeds input turns the pipe round and reads the output from a file.
 */
#include "scriptrunner.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScriptFolder::ScriptFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorbic-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder = pattern;
}

ScriptFolder::~ScriptFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void ScriptFolder::write(const std::string& name, const std::string& text) const {
  const std::filesystem::path file = std::filesystem::path(folder) / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

namespace {

// A shell ended by a signal has no exit code; -1 stands for that, a value no normal exit gives.
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string command(const std::string& folder, const std::string& arguments, const char* errors = "2>/dev/null") {
  return "cd '" + folder + "' && '" VORBIC_PROGRAM "' " + arguments + " " + errors;
}

}  // namespace

ScriptResult commandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start vorbic");
  ScriptResult result{"", -1};
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
  result.exitCode = exitCode(pclose(pipe));
  return result;
}

ScriptResult ScriptFolder::vorbic(const std::string& arguments) const { return commandOutput(command(folder, arguments)); }

ScriptResult ScriptFolder::vorbicWithFindings(const std::string& arguments) const {
  return commandOutput(command(folder, arguments, "2>&1"));
}

ScriptResult ScriptFolder::vorbic(const std::string& arguments, const std::string& input) const {
  // popen opens a pipe in one direction, and here that carries the input. The output goes to a
  // file, which is complete once pclose has waited for the program.
  const std::filesystem::path output = std::filesystem::path(folder) / "output.txt";
  FILE* pipe = popen((command(folder, arguments) + " >'" + output.string() + "'").c_str(), "w");
  if (!pipe) throw std::runtime_error("cannot start vorbic");
  std::fwrite(input.data(), 1, input.size(), pipe);
  ScriptResult result{"", exitCode(pclose(pipe))};
  std::ifstream stream(output, std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return result;
}

ScriptResult runScript(const std::string& script, const std::string& mode) {
  ScriptFolder folder;
  folder.write("main.fb", script);
  return folder.vorbic(mode + " main.fb");
}

std::string mainWith(const std::string& body) { return "FUNCTION Main\n" + body + "\nEND FUNCTION\n"; }
