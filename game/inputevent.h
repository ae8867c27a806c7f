#ifndef ZENDRIK_INPUTEVENT_H
#define ZENDRIK_INPUTEVENT_H

#include <istream>
#include <string>
#include <vector>

namespace Zendrik {

// One change of the keyboard, the mouse buttons, the pointer or the window,
// made before frame `frame` (counted from 0) is played: a line of an input
// file or of a recording.
//   FRAME key down|up KEY        KEY: A…Z, 0…9, ESC, SPACE, ENTER, TAB, LSHIFT,
//                                RSHIFT, LCONTROL, RCONTROL, ALT, LEFT, RIGHT, UP, DOWN
//   FRAME button left|right down|up
//   FRAME pointer X Y            X and Y whole screen pixels, any sign
//   FRAME close                  the window's close button
struct InputEvent {
  enum Kind { Key, Button, Pointer, Close };
  long long frame = 0;
  Kind kind = Key;
  int code = 0;  // the library's key code, or the button's bit (1 left, 2 right)
  bool down = false;
  int x = 0;
  int y = 0;
};

struct InputFile {
  std::vector<InputEvent> events;  // by frame, in file order within a frame
  std::string problem;             // "NAME:LINE: what is wrong", empty when all lines were read
};

// The problem with the words of a line after its frame, or empty when they
// read as an event (filled into `event`).
std::string readInputEvent(std::istream& words, InputEvent& event);
// The line that reads back as `event`.
std::string describeInputEvent(const InputEvent& event);
// Lines as above, with # starting a comment; reading stops at the first bad line.
InputFile readInputFile(std::istream& in, const std::string& name);

// The name an input line gives the key of library code `code`, or empty
// when it has none.
std::string keyName(int code);

// Digits only, at most 12 of them (no sign, no spaces): frames, seeds, counts.
bool readWholeNumber(const std::string& word, long long& value);

}  // namespace Zendrik

#endif
