/*
 * Checks that report sends its formatted text to standard output by default and to a
 * CapturedReports sink while one lives, capturing both at once so that text leaking past the sink
 * would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "lock.h"
#include "reporter.h"
#include "testsupport.h"

namespace {

using Zendrik::MessageBox;
using Zendrik::OutputLine;
using Zendrik::OutputWithoutLineEnd;
using Zendrik::report;

// Without a sink the output goes to the standard output, a line with its line end.
TEST(Reporter, OutputGoesToTheStandardOutput) {
  testing::internal::CaptureStdout();
  report(OutputWithoutLineEnd, "Failed to create video bitmap.");
  report(OutputLine, "sound not found: %s", "gun");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create video bitmap.sound not found: gun\n");
}

TEST(Reporter, ASinkTakesEveryReportInOrderAndBoxesStillCountAsProblems) {
  // Only the rise is compared, since earlier reports may have counted already: of the three below,
  // the one to MessageBox alone adds 1.
  const int problemsBefore = Zendrik::problemCount();
  std::string output;
  {
    testing::internal::CaptureStdout();
    ZendrikTest::CapturedReports reports;
    report(MessageBox, "Failed to load bitmap %s", "a.bmp");
    report(OutputLine, "Unknown action %d", 13);
    // Long enough to show a message cut at a small fixed buffer size.
    report(OutputLine, "%s", std::string(5000, 'x').c_str());
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reports.text(), "Failed to load bitmap a.bmp\nUnknown action 13\n" + std::string(5000, 'x') + "\n");
    EXPECT_EQ(reports.text(MessageBox), "Failed to load bitmap a.bmp\n");
  }
  EXPECT_EQ(output, "") << "nothing reaches the process's output";
  EXPECT_EQ(Zendrik::problemCount(), problemsBefore + 1);
  testing::internal::CaptureStdout();
  report(OutputLine, "after");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n") << "the output is back once the capture ends";
}

}  // namespace
