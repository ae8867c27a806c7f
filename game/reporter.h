// The one way the game reports. Every message of the game, whichever layer
// raises it, goes through `report`: a line of the standard output, or the
// library's message box, which the lock module holds back while game work
// holds the game lock and counts as a problem of the content. Messages are
// raised where no world is at hand (an image, a sound or an animation that
// does not load, the window that cannot be opened), so the door is the
// game's module function rather than a member of the world context; the
// world's objects call it like everyone else.
//
// A test puts a sink in the place of both destinations and reads what the
// game reported, instead of capturing the process's streams; the program's
// own tests still read its real output.
#ifndef ZENDRIK_REPORTER_H
#define ZENDRIK_REPORTER_H

#include <functional>
#include <string>

namespace Zendrik {

// A line of the standard output; the same without its line end, for the one
// message that the next one continues; the library's message box.
enum ReportDestination { OutputLine, OutputWithoutLineEnd, MessageBox };

using ReportSink = std::function<void(ReportDestination, const std::string&)>;

// Formats as printf does and shows the text at `where`; a line gets its line
// end here. Output is flushed at once, for whoever reads it through a pipe.
void report(ReportDestination where, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Sends every report to `sink` instead, or to the real destinations again
// when it is empty; returns the sink it replaces. A box sent to a sink still
// counts as a problem.
ReportSink setReportSink(ReportSink sink);

}  // namespace Zendrik

#endif
