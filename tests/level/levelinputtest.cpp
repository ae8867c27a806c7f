/*
 * Exercises the text form of player input: lines holding a frame number and a key, button, pointer
 * or close event are parsed into InputEvent lists, written back as text and played out frame by
 * frame. The parsing tests go through read(), which feeds a string to readInputFile, so a problem
 * message carries the name input.txt and a line number. The playback test builds its events by
 * hand and polls frames in rising order, because held keys and buttons carry over from one poll to
 * the next.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <sstream>
#include <utility>

#include "inputevent.h"
#include "timedinput.h"

using Zendrik::InputEvent;
using Zendrik::InputFile;

namespace {
InputFile read(const std::string& text) {
  std::istringstream in(text);
  return Zendrik::readInputFile(in, "input.txt");
}
}  // namespace

// The lines stand at frames 300, 120, 120, 301 and 0 and are expected at indices 3, 1, 2, 4 and 0.
// Blank lines and text after # give no event.
TEST(LevelInput, ReadsEachKindInFrameOrderAndSkipsComments) {
  InputFile input = read(
      "# the walk\n"
      "\n"
      "300 pointer 640 -310   # aim\n"
      "120 key down d\n"
      "120 key up RIGHT\n"
      "301 button right down\n"
      "0 key down LSHIFT\n");
  ASSERT_EQ(input.problem, "");
  // Fatal, because the checks below index up to events[4].
  ASSERT_EQ(input.events.size(), 5u);
  const InputEvent& shift = input.events[0];
  EXPECT_EQ(shift.frame, 0);
  EXPECT_EQ(shift.code, KEY_LSHIFT);
  const InputEvent& d = input.events[1];
  EXPECT_EQ(d.kind, InputEvent::Key);
  // The file spells this key in lower case, so key names match in either case.
  EXPECT_EQ(d.code, KEY_D);
  EXPECT_TRUE(d.down);
  EXPECT_EQ(input.events[2].code, KEY_RIGHT) << "events of one frame keep the file's order";
  EXPECT_FALSE(input.events[2].down);
  const InputEvent& pointer = input.events[3];
  EXPECT_EQ(pointer.kind, InputEvent::Pointer);
  EXPECT_EQ(pointer.x, 640);
  EXPECT_EQ(pointer.y, -310) << "a pointer off the window's top is read as it is";
  EXPECT_EQ(input.events[4].kind, InputEvent::Button);
  // A button's code is also its bit in ControlState::buttons: left is 1, right is 2.
  EXPECT_EQ(input.events[4].code, 2);
}

TEST(LevelInput, NamesTheFirstBadLine) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // 2147483648 is one more than a 32-bit int holds, so the coordinate is refused as malformed
  // instead of wrapping round.
  const Case cases[] = {
      {"12 key down NOPE", "input.txt:2: unknown key NOPE"},
      {"12 key hold D", "input.txt:2: expected: FRAME key down|up KEY"},
      {"12 key down", "input.txt:2: expected: FRAME key down|up KEY"},
      {"12 button middle down", "input.txt:2: expected: FRAME button left|right down|up"},
      {"12 button left", "input.txt:2: expected: FRAME button left|right down|up"},
      {"12 pointer 5", "input.txt:2: expected: FRAME pointer X Y"},
      {"12 pointer 5 6 7", "input.txt:2: unexpected 7"},
      {"12 pointer 5 2147483648", "input.txt:2: expected: FRAME pointer X Y"},
      {"12 pointer - 6", "input.txt:2: expected: FRAME pointer X Y"},
      {"12 close now", "input.txt:2: unexpected now"},
      {"12 wheel 3", "input.txt:2: unknown event wheel (key, button, pointer or close)"},
      {"-4 key down D", "input.txt:2: expected a frame number from 0, found -4"},
      {"key down D", "input.txt:2: expected a frame number from 0, found key"},
      {"99999999999999 key down D", "input.txt:2: expected a frame number from 0, found 99999999999999"},
  };
  for (const Case& c : cases) {
    // The bad line comes second of three, hence input.txt:2 in each message.
    InputFile input = read(std::string("1 key down D\n") + c.line + "\n3 key up D\n");
    EXPECT_EQ(input.problem, c.problem) << c.line;
  }
}

TEST(LevelInput, EachLineReadsBackAsItIsWritten) {
  // These lines are spelled as the writer spells them. A lower-case d would read as KEY_D but come
  // back as D.
  const char* lines[] = {"0 key down ESC", "7 key up LSHIFT", "12 button left down", "12 button right up",
                         "30 pointer -100 70000", "31 close"};
  for (const char* line : lines) {
    InputFile input = read(std::string(line) + "\n");
    ASSERT_EQ(input.problem, "") << line;
    EXPECT_EQ(Zendrik::describeInputEvent(input.events.at(0)), line);
  }
}

TEST(LevelInput, ATimedSourceMakesEachChangeAtItsFrame) {
  Zendrik::TimedInput source({{0, InputEvent::Button, 1, true},
                              {0, InputEvent::Button, 2, true},
                              {2, InputEvent::Button, 1, false},
                              {2, InputEvent::Key, KEY_W, true},
                              {2, InputEvent::Pointer, 0, false, -123, 70000},
                              {3, InputEvent::Close}});
  // Bits 1 and 2 together give 3. Frame 1 has no event and still gives 3, since a button stays
  // down until its up event.
  EXPECT_EQ(source.poll(0).buttons, 3);
  EXPECT_EQ(source.poll(1).buttons, 3);
  Zendrik::ControlState state = source.poll(2);
  EXPECT_EQ(state.buttons, 2) << "each button keeps its own bit";
  EXPECT_TRUE(state.keys[KEY_W]);
  EXPECT_EQ(std::make_pair(state.pointerX, state.pointerY), std::make_pair(-123, 70000));
  EXPECT_FALSE(state.isLeaving());
  EXPECT_TRUE(source.poll(3).isLeaving());
  EXPECT_FALSE(source.poll(4).closing) << "a press of the close button is seen once";
  source.movePointer(5, 6);
  EXPECT_EQ(source.poll(5).pointerX, 5) << "the crosshair takes the pointer of an input file with it";
  Zendrik::TimedInput recording({{0, InputEvent::Pointer, 0, false, 1, 2}}, Zendrik::TimedInput::KeepRecorded);
  recording.movePointer(5, 6);
  EXPECT_EQ(recording.poll(0).pointerX, 1) << "a recording holds every place the pointer was polled at";
}
