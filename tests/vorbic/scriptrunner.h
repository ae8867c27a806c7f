#ifndef VORBIC_TESTS_SCRIPTRUNNER_H
#define VORBIC_TESTS_SCRIPTRUNNER_H

// Runs the `vorbic` program on scripts written into a temporary folder, which
// is also the working folder of the run, so that imports resolve there.

#include <string>
#include <utility>
#include <vector>

struct ScriptResult {
  std::string output;  // standard output
  int exitCode;
};

class ScriptFolder {
 public:
  ScriptFolder();
  ~ScriptFolder();
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

  const std::string& path() const { return folder; }
  void write(const std::string& name, const std::string& text) const;
  // `arguments` follow the program name, e.g. "check main.fb".
  ScriptResult vorbic(const std::string& arguments) const;
  // The same with the standard error (where `check` writes its findings) after the output.
  ScriptResult vorbicWithFindings(const std::string& arguments) const;
  // The same with `input` written to the program through a pipe on its standard input.
  ScriptResult vorbic(const std::string& arguments, const std::string& input) const;

 private:
  std::string folder;
};

// Runs `command` with the shell: what it writes to its standard output, and its exit code.
ScriptResult commandOutput(const std::string& command);

// Writes `script` as main.fb into a fresh folder and runs `vorbic MODE main.fb`.
ScriptResult runScript(const std::string& script, const std::string& mode = "run");

// A script whose function Main holds `body`.
std::string mainWith(const std::string& body);

#endif
