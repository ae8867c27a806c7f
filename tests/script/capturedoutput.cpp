/*
 * Points standard output at a temporary file while work runs, then reads back only what was added.
 */
#include "capturedoutput.h"

#include <unistd.h>

#include <stdexcept>

namespace ZendrikTest {

CapturedOutput::CapturedOutput() : file(std::tmpfile()), original(dup(STDOUT_FILENO)) {
  if (file == nullptr || original < 0) throw std::runtime_error("cannot capture the standard output");
}

CapturedOutput::~CapturedOutput() {
  close(original);
  std::fclose(file);
}

void CapturedOutput::during(const std::function<void()>& work) {
  std::fflush(stdout);
  dup2(fileno(file), STDOUT_FILENO);
  work();
  // Text still buffered here would otherwise land in the original output.
  std::fflush(stdout);
  dup2(original, STDOUT_FILENO);
}

const std::string& CapturedOutput::text() {
  char buffer[4096];
  ssize_t got;
  // pread leaves the offset shared with the redirected descriptor alone, so the next capture
  // appends; with 100 bytes held, reading resumes at 100.
  while ((got = pread(fileno(file), buffer, sizeof buffer, static_cast<off_t>(captured.size()))) > 0)
    captured.append(buffer, static_cast<size_t>(got));
  return captured;
}

}  // namespace ZendrikTest
