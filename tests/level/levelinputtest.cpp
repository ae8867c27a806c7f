/*
 * Feeds text scripts of timed input events to the parser and checks the events or the problem that
 * come back, then checks what applying events does to Allegro's input globals. The parsing tests
 * go through read(), which wraps a string in a stream, while the last test builds its events by
 * hand. That one writes to process-wide state, so it clears the mouse buttons first and puts the
 * buttons and the key back at its end.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <sstream>

#include "levelinput.h"

using ZendrikLevel::InputEvent;
using ZendrikLevel::InputScript;

namespace {
InputScript read(const std::string& text) {
  std::istringstream in(text);
  return ZendrikLevel::readInput(in, "input.txt");
}
}  // namespace

TEST(LevelInput, ReadsEachKindInFrameOrderAndSkipsComments) {
  // The frames come as 300, 120, 120, 301, 0, so events kept in plain file order would fail the
  // checks below. The comment line and the blank one give no event, which leaves five.
  InputScript input = read(
      "# the walk\n"
      "\n"
      "300 pointer 640 310   # aim\n"
      "120 key down d\n"
      "120 key up RIGHT\n"
      "301 button right down\n"
      "0 key down LSHIFT\n");
  ASSERT_EQ(input.problem, "");
  ASSERT_EQ(input.events.size(), 5u);
  const InputEvent& shift = input.events[0];
  EXPECT_EQ(shift.frame, 0);
  EXPECT_EQ(shift.code, KEY_LSHIFT);
  const InputEvent& d = input.events[1];
  EXPECT_EQ(d.kind, InputEvent::Key);
  EXPECT_EQ(d.code, KEY_D);
  EXPECT_TRUE(d.down);
  EXPECT_EQ(input.events[2].code, KEY_RIGHT) << "events of one frame keep the file's order";
  EXPECT_FALSE(input.events[2].down);
  const InputEvent& pointer = input.events[3];
  EXPECT_EQ(pointer.kind, InputEvent::Pointer);
  EXPECT_EQ(pointer.x, 640);
  EXPECT_EQ(pointer.y, 310);
  EXPECT_EQ(input.events[4].kind, InputEvent::Button);
  EXPECT_EQ(input.events[4].code, 2);
}

TEST(LevelInput, NamesTheFirstBadLine) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"12 key down NOPE", "input.txt:2: unknown key NOPE"},
      {"12 key hold D", "input.txt:2: expected: FRAME key down|up KEY"},
      {"12 key down", "input.txt:2: expected: FRAME key down|up KEY"},
      {"12 button middle down", "input.txt:2: expected: FRAME button left|right down|up"},
      {"12 button left", "input.txt:2: expected: FRAME button left|right down|up"},
      {"12 pointer 5", "input.txt:2: expected: FRAME pointer X Y"},
      {"12 pointer 5 6 7", "input.txt:2: unexpected 7"},
      {"12 wheel 3", "input.txt:2: unknown event wheel (key, button or pointer)"},
      {"-4 key down D", "input.txt:2: expected a frame number from 0, found -4"},
      {"key down D", "input.txt:2: expected a frame number from 0, found key"},
      {"99999999999999 key down D", "input.txt:2: expected a frame number from 0, found 99999999999999"},
  };
  for (const Case& c : cases) {
    InputScript input = read(std::string("1 key down D\n") + c.line + "\n3 key up D\n");
    EXPECT_EQ(input.problem, c.problem) << c.line;
  }
}

TEST(LevelInput, WritesWhereTheGamePolls) {
  const InputEvent events[] = {
      {0, InputEvent::Button, 1, true},  {0, InputEvent::Button, 2, true}, {0, InputEvent::Button, 1, false},
      {0, InputEvent::Key, KEY_W, true}, {0, InputEvent::Pointer, 0, false, 123, 45},
  };
  mouse_b = 0;
  for (const InputEvent& e : events) ZendrikLevel::applyInput(e);
  // Left down gives 1, right down makes it 3, and left up leaves 2.
  EXPECT_EQ(mouse_b, 2) << "each button keeps its own bit";
  EXPECT_EQ(key[KEY_W], 1);
  EXPECT_EQ(mouse_x, 123);
  EXPECT_EQ(mouse_y, 45);
  mouse_b = 0;
  key[KEY_W] = 0;
}
