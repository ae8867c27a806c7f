#ifndef ZENDRIK_TEST_CAPTUREDOUTPUT_H
#define ZENDRIK_TEST_CAPTUREDOUTPUT_H

#include <cstdio>
#include <functional>
#include <string>

namespace ZendrikTest {

// What the game in this process prints: its standard output goes to a file
// of its own while the game's work runs, and back to the test's between, so
// that the test's own lines, the test framework's included, stay where they
// were. The game's threads print only while the game works: the script in
// its turn, the frames, the start and the end.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Runs `work` with the standard output captured.
  void during(const std::function<void()>& work);
  // Everything captured so far.
  const std::string& text();

 private:
  std::FILE* file;
  int original;
  std::string captured;
};

}  // namespace ZendrikTest

#endif
