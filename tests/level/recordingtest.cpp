/*
 * Follows a recording from writing to checking. A Recorder turns polled control states into text,
 * and readRecording or loadRecording parses that text back or gives one message with the place and
 * cause of the trouble. checkContent then compares the digests in a recording with the files of a
 * content folder. Tests that need files make a temporary folder and remove it at their end.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <sstream>

#include "digest.h"
#include "recorder.h"
#include "recording.h"
#include "testsupport.h"

using namespace Zendrik;

namespace {
RecordingRead readText(const std::string& text) {
  std::istringstream in(text);
  return readRecording(in, "game.rec");
}

const std::string header = "zendrik-recording 1\nseed 42\n";
}  // namespace

// What the recorder writes reads back as the polls saw it.
TEST(Recording, WhatIsRecordedReadsBack) {
  std::string folder = ZendrikTest::makeTemporaryFolder();
  ZendrikTest::writeTextFile(folder + "/script/main.fb", "FUNCTION Main()\nEND FUNCTION\n");
  ZendrikTest::writeTextFile(folder + "/map/a.map", "0 800 600 0 0 0 0\n");
  ZendrikTest::writeTextFile(folder + "/sound/weapons/x.wav", "not part of what a game is");
  const std::string file = folder + "/game.rec";
  Recorder recorder;
  // The recording lies in the folder whose content it lists, but listContent is evaluated before
  // open runs. The seed is above 2147483647, so it has to be read as unsigned.
  ASSERT_TRUE(recorder.open(file, 4000000000u, listContent(folder)));
  ControlState state;
  // This poll equals a fresh ControlState and leaves no line: the expected events start at frame
  // 3.
  recorder.record(0, state);
  state.pointerX = -20;
  state.pointerY = 90000;
  state.keys[KEY_D] = true;
  state.buttons = 1;
  // Three changes in one poll become three lines of the same frame, in the order pointer, button,
  // key.
  recorder.record(3, state);
  state.keys[KEY_ESC] = true;
  // Only ESC is new since frame 3. D and the left button are still held and give no second line.
  recorder.record(9, state);
  recorder.finish(10);

  RecordingRead read = loadRecording(file, folder);
  ASSERT_EQ(read.problem, "");
  const Recording& r = read.recording;
  EXPECT_EQ(r.seed, 4000000000u);
  ASSERT_EQ(r.content.size(), 2u) << "scripts, maps and pictures, not sounds";
  EXPECT_EQ(r.content[0].path, "map/a.map");
  EXPECT_EQ(r.content[1].path, "script/main.fb");
  std::vector<std::string> lines;
  for (const InputEvent& e : r.events) lines.push_back(describeInputEvent(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"3 pointer -20 90000", "3 button left down", "3 key down D",
                                             "9 key down ESC"}));
  EXPECT_EQ(r.frames, 10);
  std::filesystem::remove_all(folder);
}

TEST(Recording, ABadRecordingNamesItsLineAndProblem) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // The end line obeys the same frame order as events, so 8 end after frame 9 is refused. A
  // recording cut short is reported at its last line: two header lines and two events make 4. The
  // ELF literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and E is one.
  const Case cases[] = {
      {"", "game.rec:1: empty: not a recording"},
      {"\n# nothing\n", "game.rec:1: empty: not a recording"},
      {"\x7f" "ELF\x02\x01\x01\n\x03\x00>", "game.rec:1: not a recording: it does not begin with zendrik-recording"},
      {"12 key down D\n", "game.rec:1: not a recording: it does not begin with zendrik-recording"},
      {"zendrik-recording 2\nseed 1\n0 end\n", "game.rec:1: a recording of format version 2; this game plays version 1"},
      {"zendrik-recording 1\n0 key down D\n", "game.rec:2: expected: seed N"},
      {"zendrik-recording 1\nseed -1\n", "game.rec:2: expected: seed N, with N from 0 to 4294967295"},
      {header + "5 key down D\n6 key up D\n", "game.rec:4: cut short: the recording ends without its end line"},
      {header + "content map/a.map\n", "game.rec:3: expected: content PATH DIGEST"},
      {header + "5 key down D\ncontent map/a.map 00\n", "game.rec:4: out of order: a content line belongs before the events"},
      {header + "seed 7\n", "game.rec:3: out of order: a second seed line"},
      {header + "9 key down D\n5 key up D\n10 end\n",
       "game.rec:4: out of order: an event for frame 5, which is already past (frame 9 came before)"},
      {header + "9 key down D\n8 end\n", "game.rec:4: out of order: an event for frame 8, which is already past (frame 9 came before)"},
      {header + "9 end\n10 key up D\n", "game.rec:4: out of order: 10 after the end line"},
      {header + "9 key down NOPE\n", "game.rec:3: unknown key NOPE"},
      {header + "9 end now\n", "game.rec:3: unexpected now"},
      {header + "x key down D\n", "game.rec:3: expected a frame number from 0, found x"},
  };
  for (const Case& c : cases) EXPECT_EQ(readText(c.text).problem, c.problem) << c.text;
  EXPECT_EQ(loadRecording("/nonexistent/game.rec", ".").problem, "/nonexistent/game.rec: cannot read the recording");
}

TEST(Recording, ContentMissingOrChangedSinceTheRecordingIsNamed) {
  std::string folder = ZendrikTest::makeTemporaryFolder();
  ZendrikTest::writeTextFile(folder + "/map/a.map", "0 800 600 0 0 0 0\n");
  // The text given to digestOf must match the file written above to the byte, newline included.
  // The digest of b.map is never compared, as that file does not exist.
  RecordingRead read = readText(header + "content map/a.map " + digestOf("0 800 600 0 0 0 0\n") +
                              "\ncontent map/b.map 0123456789abcdef\n0 end\n");
  ASSERT_EQ(read.problem, "");
  EXPECT_EQ(checkContent(read.recording, "game.rec", folder), "game.rec:4: content file missing: map/b.map");
  // The new text is as long as the old, so a comparison of sizes would not see the change. Now
  // both content lines are bad, and the earlier one is named.
  ZendrikTest::writeTextFile(folder + "/map/a.map", "0 900 600 0 0 0 0\n");
  EXPECT_EQ(checkContent(read.recording, "game.rec", folder),
            "game.rec:3: content changed since the recording: map/a.map");
  std::filesystem::remove_all(folder);
}
