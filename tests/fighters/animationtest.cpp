#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "animation.h"
#include "lock.h"
#include "testsupport.h"

using namespace Zendrik;
using namespace ZendrikTest;

namespace {
constexpr int cellWidth = 10;
constexpr int cellHeight = 20;

// Frame k of a sheet is filled with red k * 10, so a drawn frame tells its number.
void writeSheet(const std::string& path, int frames) {
  BITMAP* sheet = create_bitmap(cellWidth * frames, cellHeight);
  for (int k = 0; k < frames; ++k)
    rectfill(sheet, k * cellWidth, 0, (k + 1) * cellWidth - 1, cellHeight - 1, makecol(k * 10, 100, 200));
  // The left half of each frame's top row is marked, to tell a mirrored draw.
  for (int k = 0; k < frames; ++k) hline(sheet, k * cellWidth, 0, k * cellWidth + 4, makecol(255, 255, 0));
  save_bitmap(path.c_str(), sheet, nullptr);
  destroy_bitmap(sheet);
}

std::string record(int index, int rate, int loop, const std::string& sheet, int frames) {
  std::ostringstream out;
  out << index << ' ' << rate << ' ' << loop << ' ' << sheet << ' ' << frames << '\n';
  for (int k = 0; k < frames; ++k) out << k * cellWidth << " 0 " << (k + 1) * cellWidth << ' ' << cellHeight << '\n';
  return out.str();
}

class AnimationTest : public testing::Test {
 protected:
  void SetUp() override { writeSheet(content.file("sheet.bmp"), 25); }

  // Loads a description and returns what the library's message box said.
  std::string load(const std::string& description) { return load(description, animation); }
  std::string load(const std::string& description, Animation& into) {
    writeTextFile(content.file("config.dat"), description);
    CapturedReports reports;
    into.load("config.dat");
    return reports.text();
  }

  // The number of the frame drawn, read back from its colour; -1 for none.
  int drawnFrame() {
    BITMAP* page = create_bitmap(40, 40);
    clear_to_color(page, makecol(0, 0, 0));
    animation.draw(page, 5, 5);
    Rgb c = pixelAt(page, 5 + cellWidth / 2, 5 + cellHeight / 2);
    destroy_bitmap(page);
    return c.g == 100 ? c.r / 10 : -1;
  }

  std::vector<int> framesOverTicks(int ticks) { return framesOverTicks(ticks, animation); }
  static std::vector<int> framesOverTicks(int ticks, Animation& a) {
    std::vector<int> frames;
    for (int t = 0; t < ticks; ++t) {
      a.nextFrame();
      frames.push_back(a.getFrame());
    }
    return frames;
  }

  ScopedContentDir content;
  Animation animation;
};
}  // namespace

TEST_F(AnimationTest, ANonLoopingActionStepsThenHoldsItsLastFrame) {
  load("1\n" + record(3, 2, 1, "sheet.bmp", 4));
  animation.setAction(3, false);
  EXPECT_EQ(framesOverTicks(12), (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(drawnFrame(), 3);
}

TEST_F(AnimationTest, ALoopingActionWrapsToItsFirstFrame) {
  load("1\n" + record(0, 0, 1, "sheet.bmp", 3));
  animation.setAction(0);
  EXPECT_EQ(framesOverTicks(5), (std::vector<int>{1, 2, 0, 1, 2}));
}

// A negative hold is taken as none: the frames change every tick. The most
// negative one would otherwise run the frame timer past the bottom of int.
TEST_F(AnimationTest, ANegativeFrameRateStepsEveryTick) {
  for (int rate : {-1, -2, std::numeric_limits<int>::min()}) {
    Animation a;
    std::string said = load("1\n" + record(0, rate, 1, "sheet.bmp", 3), a);
    EXPECT_NE(said.find("frame rate " + std::to_string(rate) + "; its frames change every tick"), std::string::npos)
        << said;
    a.setAction(0);
    EXPECT_EQ(framesOverTicks(7, a), (std::vector<int>{1, 2, 0, 1, 2, 0, 1})) << rate;
  }
}

TEST_F(AnimationTest, ChoosingTheCurrentActionAgainRestartsIt) {
  load("1\n" + record(0, 5, 1, "sheet.bmp", 4));
  animation.setAction(0, true);
  framesOverTicks(8);
  animation.setAction(0, true);
  EXPECT_EQ(animation.getFrame(), 0);
  animation.nextFrame();  // the timer was reset, so this steps at once
  EXPECT_EQ(animation.getFrame(), 1);
}

TEST_F(AnimationTest, UnknownActionLeavesTheAnimationAsItWas) {
  load("1\n" + record(0, 0, 1, "sheet.bmp", 3));
  animation.setAction(0);
  animation.nextFrame();
  animation.setAction(7);
  EXPECT_EQ(animation.getAction(), 0);
  EXPECT_EQ(animation.getFrame(), 1);
}

TEST_F(AnimationTest, FramesOutsideTheActionGiveFrameZero) {
  load("1\n" + record(0, 0, 1, "sheet.bmp", 4));
  animation.setAction(0);
  animation.setFrame(2);
  EXPECT_EQ(animation.getFrame(), 2);
  animation.setFrame(-1);
  EXPECT_EQ(animation.getFrame(), 0);
  animation.setFrame(3);
  animation.setFrame(4);
  EXPECT_EQ(animation.getFrame(), 0);
}

TEST_F(AnimationTest, TheFirstOfTwoRecordsWithOneNumberIsUsed) {
  std::string second = record(0, 0, 1, "sheet.bmp", 4);
  load("2\n" + record(0, 0, 1, "sheet.bmp", 2) + second);
  animation.setAction(0);
  EXPECT_EQ(framesOverTicks(3), (std::vector<int>{1, 0, 1}));
}

TEST_F(AnimationTest, FacingLeftDrawsTheFrameMirroredInPlace) {
  load("1\n" + record(0, 0, 1, "sheet.bmp", 1));
  animation.setAction(0);
  BITMAP* page = create_bitmap(40, 40);
  const Rgb marker{255, 255, 0};
  for (int direction : {0, 1}) {
    clear_to_color(page, makecol(0, 0, 0));
    animation.setDirection(direction);
    animation.draw(page, 5, 5);
    EXPECT_EQ(pixelAt(page, 5, 5) == marker, direction == 0);
    EXPECT_EQ(pixelAt(page, 5 + cellWidth - 1, 5) == marker, direction == 1);
    EXPECT_EQ(pixelAt(page, 4, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(page, 5 + cellWidth, 5), (Rgb{0, 0, 0}));
  }
  destroy_bitmap(page);
}

TEST_F(AnimationTest, FrameSizeIsThatOfTheFrameOnShow) {
  EXPECT_EQ(animation.getFrameWidth(), 0);
  EXPECT_EQ(animation.getFrameHeight(), 0);
  load("1\n0 0 1 sheet.bmp 2\n0 0 10 20\n10 0 13 5\n");
  animation.setAction(0);
  EXPECT_EQ(animation.getFrameWidth(), 10);
  EXPECT_EQ(animation.getFrameHeight(), 20);
  animation.setFrame(1);
  EXPECT_EQ(animation.getFrameWidth(), 3);
  EXPECT_EQ(animation.getFrameHeight(), 5);
}

TEST_F(AnimationTest, AMissingSheetInTheFirstRecordLoadsNothing) {
  std::string said = load("2\n" + record(0, 0, 1, "missing.bmp", 2) + record(3, 0, 0, "sheet.bmp", 2));
  EXPECT_NE(said.find("failed to load bitmap: missing.bmp"), std::string::npos) << said;
  animation.setAction(3);
  EXPECT_EQ(drawnFrame(), -1);
  EXPECT_EQ(animation.getFrameWidth(), 0);
}

TEST_F(AnimationTest, AMissingSheetLaterKeepsTheActionsBeforeIt) {
  std::string said = load("3\n" + record(0, 0, 1, "sheet.bmp", 2) + record(3, 0, 0, "missing.bmp", 2) +
                          record(4, 0, 0, "sheet.bmp", 2));
  EXPECT_NE(said.find("failed to load bitmap: missing.bmp"), std::string::npos) << said;
  animation.setAction(0);
  EXPECT_EQ(drawnFrame(), 0);
  animation.setAction(4);
  EXPECT_EQ(animation.getAction(), 0);
}

// A battle keeps its fallen fighters until the next map: a copy of the sheet
// for each of them grew the game with every kill. The file is gone after the
// first load, so only a shared picture lets the second animation show frames,
// and the failing third shows that the picture went with its last holder.
TEST_F(AnimationTest, AnimationsShareASheetWhileAnyOfThemHoldsIt) {
  const std::string description = "2\n" + record(0, 0, 1, "sheet.bmp", 2) + record(3, 0, 0, "sheet.bmp", 2);
  {
    Animation first;
    EXPECT_EQ(load(description, first), "");
    ASSERT_EQ(std::remove(content.file("sheet.bmp").c_str()), 0);
    Animation second;
    EXPECT_EQ(load(description, second), "");
    for (int action : {0, 3}) {
      second.setAction(action);
      EXPECT_EQ(second.getFrameWidth(), cellWidth) << action;
    }
  }
  Animation third;
  EXPECT_NE(load(description, third).find("failed to load bitmap: sheet.bmp"), std::string::npos);
}

// The library goes wrong on some malformed UTF-8: its message box loops for
// ever on a lead byte 0xff and seven continuation bytes, and its file functions
// crash on a long run of 0xff. Such a sheet is not loaded, and named with its
// bad bytes replaced.
TEST_F(AnimationTest, ASheetNameThatIsNotUtf8IsNotLoadedAndShownWithItsBadBytesReplaced) {
  const std::string longRun = std::string(72, '\xff') + "\xa3.bmp";
  const std::pair<std::string, std::string> cases[] = {
      {"a\xff\x91\x91\x91\x91\x91\x91\x91.bmp", "a????????.bmp"},
      {longRun, std::string(73, '?') + ".bmp"},
      {"caf\xc3\xa9.bmp", "caf\xc3\xa9.bmp"},  // whole, it is reported as it is; the library's box writes it in ASCII
      {"\xe2\x82.bmp", "??.bmp"}};
  for (const auto& [sheet, shown] : cases) {
    Animation a;
    std::string said = load("1\n" + record(0, 0, 1, sheet, 1), a);
    EXPECT_EQ(said, "failed to load bitmap: " + shown + "\n") << shown;
  }
}

// A role without its description is a level's fault like a missing map: one
// line says so, and the level runner counts it.
TEST_F(AnimationTest, AnUnreadableDescriptionLoadsNothingAndSaysWhichFile) {
  const int problemsBefore = Zendrik::problemCount();
  CapturedReports reports;
  animation.load("no-such-config.dat");
  EXPECT_EQ(reports.text(Zendrik::OutputLine), "Cannot open animation description no-such-config.dat\n");
  EXPECT_EQ(Zendrik::problemCount(), problemsBefore + 1);
  animation.setAction(0);
  animation.nextFrame();
  EXPECT_EQ(drawnFrame(), -1);
}

TEST_F(AnimationTest, ABadFrameRectangleLeavesThatFrameEmpty) {
  std::string said = load("1\n0 0 1 sheet.bmp 3\n0 0 10 20\n5 5 5 5\n240 0 260 20\n");
  EXPECT_NE(said.find("failed to create sub bitmap for sheet.bmp"), std::string::npos) << said;
  animation.setAction(0);
  EXPECT_EQ(drawnFrame(), 0);
  animation.setFrame(1);
  EXPECT_EQ(drawnFrame(), -1);
  EXPECT_EQ(animation.getFrameWidth(), 0);
  animation.setFrame(2);
  EXPECT_EQ(drawnFrame(), -1);
}

// More than the frame table holds: the first 20 are kept, and the record after
// it is still read from the right place.
TEST_F(AnimationTest, TwentyFramesAreKeptOfALongerAction) {
  std::string said = load("2\n" + record(0, 0, 1, "sheet.bmp", 25) + record(3, 0, 0, "sheet.bmp", 2));
  EXPECT_NE(said.find("only the first 20"), std::string::npos) << said;
  animation.setAction(0);
  animation.setFrame(19);
  EXPECT_EQ(drawnFrame(), 19);
  animation.setFrame(20);
  EXPECT_EQ(animation.getFrame(), 0);
  std::vector<int> frames = framesOverTicks(20);
  EXPECT_EQ(frames.back(), 0);
  animation.setAction(3);
  animation.setFrame(1);
  EXPECT_EQ(drawnFrame(), 1);
}

// Cut short anywhere, a description keeps what was read before the cut.
TEST_F(AnimationTest, ADescriptionCutShortKeepsWhatItRead) {
  const char* cuts[] = {"3\n0 0 1 sheet.bmp 2\n0 0 10 20\n10 0 20 20\n",  // fewer records than counted
                        "1\n0 0 1 sheet.bmp 3\n0 0 10 20\n10 0 20 20\n",  // fewer frames than counted
                        "1\n0 0 1 sheet.bmp 3\n0 0 10 20\n10 0 20",       // a rectangle cut in the middle
                        "1\n0 0 1 sheet.bmp 2\n0 0 10 20\n10 0 20 20 x y\n"};
  for (const char* cut : cuts) {
    Animation partial;
    writeTextFile(content.file("config.dat"), cut);
    CapturedReports quiet;
    partial.load("config.dat");
    partial.setAction(0);
    EXPECT_EQ(partial.getFrameWidth(), cellWidth) << cut;
    for (int t = 0; t < 4; ++t) partial.nextFrame();
    EXPECT_LT(partial.getFrame(), 2) << cut;
  }
}

TEST_F(AnimationTest, GarbageInsteadOfNumbersLoadsNothing) {
  for (const char* garbage : {"", "two\n", "1\nzero 0 1 sheet.bmp 1\n0 0 10 20\n", "1\n0 0 1\n"}) {
    Animation broken;
    writeTextFile(content.file("config.dat"), garbage);
    CapturedReports quiet;
    broken.load("config.dat");
    broken.setAction(0);
    broken.nextFrame();
    EXPECT_EQ(broken.getFrameWidth(), 0) << garbage;
  }
}

// The reader alone, with no image: numbers as written, and the frames beyond
// the table read past so that the next record is found.
TEST(AnimationReader, GivesTheRecordsAsWritten) {
  std::string text = "2\n3 -5 7 image/role/x/sheet.bmp 25\n";
  for (int f = 0; f < 25; ++f) text += std::to_string(f) + " 1 2 3\n";
  std::istringstream in(text + "4 0 0 other.bmp 0\n");
  AnimationDescription d = readAnimationDescription(in);
  ASSERT_EQ(d.actions.size(), 2u);
  EXPECT_EQ(d.cut, AnimationDescription::NotCut);
  const ActionRecord& first = d.actions[0];
  EXPECT_EQ(first.index, 3);
  EXPECT_EQ(first.frameRate, -5);
  EXPECT_EQ(first.loopFlag, 7);
  EXPECT_EQ(first.sheet, "image/role/x/sheet.bmp");
  EXPECT_EQ(first.frameCount, 25);
  ASSERT_EQ(first.frames.size(), static_cast<std::size_t>(AniAction::maxFrames));
  EXPECT_EQ(first.frames[19].x1, 19);
  EXPECT_EQ(first.frames[19].y2, 3);
  EXPECT_EQ(d.actions[1].index, 4);
  EXPECT_EQ(d.actions[1].sheet, "other.bmp");
}

TEST(AnimationReader, SaysWhereAFileCutShortStopped) {
  struct Case {
    const char* text;
    AnimationDescription::Cut cut;
    std::size_t actions;
    int lastFrameCount;
  };
  const Case cases[] = {{"", AnimationDescription::NotCut, 0, 0},
                        {"-3\n", AnimationDescription::NotCut, 0, 0},
                        {"2\n0 0 1 a.bmp 1\n0 0 1 1\n", AnimationDescription::CutBeforeAction, 1, 1},
                        {"1\n0 0 1\n", AnimationDescription::CutBeforeAction, 0, 0},
                        {"1\n0 0 1 a.bmp", AnimationDescription::CutInsideAction, 1, 0},
                        {"1\n0 0 1 a.bmp 2\n0 0 1 1\n0 0", AnimationDescription::CutInsideAction, 1, 2},
                        // A count too large to read is no count.
                        {"1\n0 0 1 a.bmp 99999999999\n", AnimationDescription::CutInsideAction, 1, 0}};
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    AnimationDescription d = readAnimationDescription(in);
    EXPECT_EQ(d.cut, c.cut) << c.text;
    ASSERT_EQ(d.actions.size(), c.actions) << c.text;
    if (c.actions > 0) {
      EXPECT_EQ(d.actions.back().frameCount, c.lastFrameCount) << c.text;
    }
  }
}
