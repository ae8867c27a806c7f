// Starts of the real program on a display whose server resets whenever its
// last client leaves and drops a client that connects meanwhile (run through
// withdisplay.sh --reset), while another client keeps coming and going.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "gameprocess.h"
#include "testsupport.h"

// Last: its macros (None, Bool, Status) would rewrite the other headers.
#include <X11/Xlib.h>

using namespace ZendrikTest;

namespace {
constexpr int starts = 200;
constexpr std::chrono::milliseconds visitPause{2};  // between one visit of the client and the next
constexpr int failuresShown = 3;

// A client that connects to the display and leaves it again, over and over, as
// a desktop's short-lived tools do: each time it leaves while it is the only
// client, the server resets.
class VisitingClient {
 public:
  VisitingClient()
      : visits([this] {
          while (!stopping) {
            if (Display* display = XOpenDisplay(nullptr)) XCloseDisplay(display);
            std::this_thread::sleep_for(visitPause);
          }
        }) {}
  ~VisitingClient() {
    stopping = true;
    visits.join();
  }
  VisitingClient(const VisitingClient&) = delete;
  VisitingClient& operator=(const VisitingClient&) = delete;

 private:
  std::atomic<bool> stopping{false};
  std::thread visits;
};

std::string describe(int start, const std::optional<int>& status, const std::string& output) {
  std::string outcome = status ? "status " + std::to_string(*status) : "no end";
  return "start " + std::to_string(start) + ", " + outcome + ":\n" + output + "\n";
}
}  // namespace

TEST(BusyDisplay, TheGameStartsEveryTimeWhileAnotherClientComesAndGoes) {
  ScopedContentDir content(ScopedContentDir::DemoContent);
  writeTextFile(content.file("script/main.fb"), "FUNCTION Main()\nendgame\nEND FUNCTION\n");
  // The game loses the processor right after connecting, as it does now and
  // then on a loaded machine: each start meets the moment the visitor leaves.
  ScopedVariable slowConnect("LD_PRELOAD", ZENDRIK_SLOWCONNECT_LIBRARY);
  VisitingClient visitor;
  int failed = 0;
  std::string failures;
  for (int start = 0; start < starts; ++start) {
    GameProcess game(content.path());
    std::optional<int> status = game.waitForExit();
    if (status == 0) continue;
    if (++failed <= failuresShown) failures += describe(start, status, game.output());
  }
  std::printf("%d of %d starts failed\n", failed, starts);
  EXPECT_EQ(failed, 0) << failures;
}
