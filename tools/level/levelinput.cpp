/*
 * Turns lines of timed keyboard, mouse button and pointer events into a list ordered by frame, and
 * writes single events into Allegro's global input variables. readInput takes the frame number off
 * each line through readWholeNumber and leaves the rest to readEvent, which fills the event or
 * returns a problem text. Nothing touches the input state while reading; that happens when the
 * caller passes an event to applyInput.
 */
#include "levelinput.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace ZendrikLevel {

namespace {
struct NamedKey {
  const char* name;
  int code;
};

// The names have to be upper case, since keyCode upper-cases the word before it compares.
const NamedKey namedKeys[] = {
    {"ESC", KEY_ESC},           {"SPACE", KEY_SPACE},       {"ENTER", KEY_ENTER}, {"TAB", KEY_TAB},
    {"LSHIFT", KEY_LSHIFT},     {"RSHIFT", KEY_RSHIFT},     {"LCONTROL", KEY_LCONTROL},
    {"RCONTROL", KEY_RCONTROL}, {"ALT", KEY_ALT},           {"LEFT", KEY_LEFT},   {"RIGHT", KEY_RIGHT},
    {"UP", KEY_UP},             {"DOWN", KEY_DOWN},
};

std::string upper(std::string text) {
  // The unsigned char parameter matters: std::toupper is undefined for the negative values a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// 0 for a name that is no key.
int keyCode(const std::string& name) {
  const std::string key = upper(name);
  // Counts on the library numbering its letter keys in sequence: "d" becomes "D" and gives KEY_A +
  // 3.
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return KEY_A + (key[0] - 'A');
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return KEY_0 + (key[0] - '0');
  for (const NamedKey& k : namedKeys)
    if (key == k.name) return k.code;
  return 0;
}

// Reads "down" or "up" into `down`; false for anything else.
bool readPress(std::istream& words, bool& down) {
  std::string word;
  if (!(words >> word)) return false;
  down = word == "down";
  return down || word == "up";
}

// The rest of a line after its frame; the problem text, or empty when it reads.
std::string readEvent(std::istream& words, InputEvent& event) {
  std::string kind;
  words >> kind;
  if (kind == "key") {
    event.kind = InputEvent::Key;
    std::string name;
    if (!readPress(words, event.down) || !(words >> name)) return "expected: FRAME key down|up KEY";
    event.code = keyCode(name);
    if (event.code == 0) return "unknown key " + name;
  } else if (kind == "button") {
    event.kind = InputEvent::Button;
    std::string button;
    words >> button;
    if (button != "left" && button != "right") return "expected: FRAME button left|right down|up";
    event.code = button == "left" ? 1 : 2;
    if (!readPress(words, event.down)) return "expected: FRAME button left|right down|up";
  } else if (kind == "pointer") {
    event.kind = InputEvent::Pointer;
    if (!(words >> event.x >> event.y)) return "expected: FRAME pointer X Y";
  } else {
    return "unknown event " + kind + " (key, button or pointer)";
  }
  // A word left over makes the line bad, so "5 key down A B" is refused.
  std::string extra;
  if (words >> extra) return "unexpected " + extra;
  return "";
}
}  // namespace

bool readWholeNumber(const std::string& word, long long& value) {
  const bool digits = std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  // all_of holds for an empty word, hence the separate test. Twelve digits stay far below the
  // limit of long long, so std::stoll cannot throw.
  if (word.empty() || word.size() > 12 || !digits) return false;
  value = std::stoll(word);
  return true;
}

InputScript readInput(std::istream& in, const std::string& name) {
  InputScript input;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string frame;
    // Blank and comment-only lines are skipped but still counted, so the reported line numbers
    // match the file.
    if (!(words >> frame)) continue;
    InputEvent event;
    std::string problem = readWholeNumber(frame, event.frame) ? readEvent(words, event)
                                                              : "expected a frame number from 0, found " + frame;
    if (!problem.empty()) {
      input.problem = name + ":" + std::to_string(number) + ": " + problem;
      break;
    }
    input.events.push_back(event);
  }
  // Stable, so a press and a release written for the same frame keep their order.
  std::stable_sort(input.events.begin(), input.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return input;
}

void applyInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Key:
      key[event.code] = event.down ? 1 : 0;
      break;
    case InputEvent::Button:
      // Changes one button's bit and keeps the other: with both held (3), releasing the right one
      // (2) leaves 1.
      mouse_b = event.down ? (mouse_b | event.code) : (mouse_b & ~event.code);
      break;
    case InputEvent::Pointer:
      mouse_x = event.x;
      mouse_y = event.y;
      break;
  }
}

}  // namespace ZendrikLevel
