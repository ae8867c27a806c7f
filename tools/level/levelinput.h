#ifndef ZENDRIK_LEVELINPUT_H
#define ZENDRIK_LEVELINPUT_H

#include <istream>
#include <string>
#include <vector>

namespace ZendrikLevel {

// One change of the keyboard, the mouse buttons or the pointer, made before
// frame `frame` (counted from 0) is played.
struct InputEvent {
  enum Kind { Key, Button, Pointer };
  long long frame = 0;
  Kind kind = Key;
  int code = 0;  // the library's key code, or the mouse_b bit
  bool down = false;
  int x = 0;  // the pointer, in screen pixels
  int y = 0;
};

struct InputScript {
  std::vector<InputEvent> events;  // by frame, in file order within a frame
  std::string problem;             // "NAME:LINE: what is wrong", empty when all lines were read
};

// Lines, with # starting a comment:
//   FRAME key down|up KEY        KEY: A…Z, 0…9, ESC, SPACE, ENTER, TAB, LSHIFT,
//                                RSHIFT, LCONTROL, RCONTROL, ALT, LEFT, RIGHT, UP, DOWN
//   FRAME button left|right down|up
//   FRAME pointer X Y
// Reading stops at the first bad line.
InputScript readInput(std::istream& in, const std::string& name);

// Digits only, at most 12 of them (no sign, no spaces): frames, seeds, counts.
bool readWholeNumber(const std::string& word, long long& value);

// Writes the event where the game polls it: key[], mouse_b, mouse_x and mouse_y.
void applyInput(const InputEvent& event);

}  // namespace ZendrikLevel

#endif
