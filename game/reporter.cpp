/*
 * Formats a message and passes it to the installed sink, or to standard output or the message box
 * when there is none. report copies the sink under the mutex and calls the copy after releasing
 * it, so a sink may itself call report or setReportSink without deadlock.
 */
#include "reporter.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "lock.h"

namespace Zendrik {

namespace {
// The main thread, the script thread and the sounds' reading all report.
std::mutex sinkMutex;
ReportSink installedSink;

std::string format(const char* pattern, va_list arguments) {
  va_list measuring;
  // vsnprintf uses up the argument list it is given, so the measuring pass works on a copy.
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, measuring);
  va_end(measuring);
  if (length <= 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), pattern, arguments);
  text.pop_back();
  return text;
}

void show(ReportDestination where, const std::string& text) {
  if (where == MessageBox) {
    allegro_message("%s", text.c_str());
    return;
  }
  std::fputs(text.c_str(), stdout);
  if (where == OutputLine) std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

void report(ReportDestination where, const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  const std::string text = format(pattern, arguments);
  va_end(arguments);
  ReportSink sink;
  {
    std::lock_guard<std::mutex> hold(sinkMutex);
    sink = installedSink;
  }
  if (!sink) {
    show(where, text);
    return;
  }
  if (where == MessageBox) countProblem();
  sink(where, text);
}

// A report that has already copied the old sink may still call it after this returns, so what that
// sink refers to must live long enough.
ReportSink setReportSink(ReportSink sink) {
  std::lock_guard<std::mutex> hold(sinkMutex);
  std::swap(sink, installedSink);
  return sink;
}

}  // namespace Zendrik
