/*
 * Turns lines of text into input events and events back into lines. For a file, each line loses
 * its comment, gives up its frame number and hands the remaining words to the event reader, which
 * picks the fields by kind and then refuses leftovers. Problems travel upwards as strings, with
 * empty meaning success, and the file reader puts name and line number in front. Reading and
 * describing share one key table, so the names agree both ways.
 */
#include "inputevent.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <sstream>

namespace Zendrik {

namespace {
struct NamedKey {
  const char* name;
  int code;
};

// Names stay in upper case here, because keyCode() raises its input before comparing. Letters and
// digits are worked out by arithmetic instead.
const NamedKey namedKeys[] = {
    {"ESC", KEY_ESC},           {"SPACE", KEY_SPACE},       {"ENTER", KEY_ENTER}, {"TAB", KEY_TAB},
    {"LSHIFT", KEY_LSHIFT},     {"RSHIFT", KEY_RSHIFT},     {"LCONTROL", KEY_LCONTROL},
    {"RCONTROL", KEY_RCONTROL}, {"ALT", KEY_ALT},           {"LEFT", KEY_LEFT},   {"RIGHT", KEY_RIGHT},
    {"UP", KEY_UP},             {"DOWN", KEY_DOWN},
};

std::string upper(std::string text) {
  // The unsigned char parameter matters: toupper() is undefined for negative values, which a plain
  // char may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// 0 for a name that is no key.
int keyCode(const std::string& name) {
  const std::string key = upper(name);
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

// A whole number with an optional sign that an int holds.
bool readCoordinate(std::istream& words, int& value) {
  std::string word;
  if (!(words >> word)) return false;
  // A successful read never leaves the word empty, so its first character exists. A lone "-"
  // becomes an empty string and is refused below.
  const bool negative = word[0] == '-';
  long long magnitude = 0;
  if (!readWholeNumber(negative ? word.substr(1) : word, magnitude)) return false;
  const long long signedValue = negative ? -magnitude : magnitude;
  // Twelve digits always fit a long long, so the sign change cannot overflow; 3000000000 gets this
  // far and is refused rather than wrapped.
  if (signedValue < INT_MIN || signedValue > INT_MAX) return false;
  value = static_cast<int>(signedValue);
  return true;
}

// Returns the problem, or empty. On a problem the event may already be partly filled.
std::string readKind(std::istream& words, const std::string& kind, InputEvent& event) {
  if (kind == "key") {
    event.kind = InputEvent::Key;
    std::string name;
    if (!readPress(words, event.down) || !(words >> name)) return "expected: FRAME key down|up KEY";
    event.code = keyCode(name);
    if (event.code == 0) return "unknown key " + name;
  } else if (kind == "button") {
    event.kind = InputEvent::Button;
    std::string button;
    // At the end of the line the name stays empty and fails the next test, so this read needs no
    // check of its own.
    words >> button;
    if (button != "left" && button != "right") return "expected: FRAME button left|right down|up";
    event.code = button == "left" ? 1 : 2;
    if (!readPress(words, event.down)) return "expected: FRAME button left|right down|up";
  } else if (kind == "pointer") {
    event.kind = InputEvent::Pointer;
    if (!readCoordinate(words, event.x) || !readCoordinate(words, event.y)) return "expected: FRAME pointer X Y";
  } else if (kind == "close") {
    event.kind = InputEvent::Close;
  } else {
    return "unknown event " + kind + " (key, button, pointer or close)";
  }
  return "";
}
}  // namespace

std::string keyName(int code) {
  if (code >= KEY_A && code <= KEY_Z) return std::string(1, static_cast<char>('A' + (code - KEY_A)));
  if (code >= KEY_0 && code <= KEY_9) return std::string(1, static_cast<char>('0' + (code - KEY_0)));
  for (const NamedKey& k : namedKeys)
    if (code == k.code) return k.name;
  return "";
}

bool readWholeNumber(const std::string& word, long long& value) {
  const bool digits = std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  // all_of() is true for an empty word, hence the separate test. The length limit keeps stoll()
  // from throwing on overflow.
  if (word.empty() || word.size() > 12 || !digits) return false;
  value = std::stoll(word);
  return true;
}

std::string readInputEvent(std::istream& words, InputEvent& event) {
  std::string kind;
  words >> kind;
  std::string problem = readKind(words, kind, event);
  if (!problem.empty()) return problem;
  std::string extra;
  if (words >> extra) return "unexpected " + extra;
  return "";
}

std::string describeInputEvent(const InputEvent& event) {
  const std::string frame = std::to_string(event.frame) + " ";
  const char* press = event.down ? "down" : "up";
  switch (event.kind) {
    case InputEvent::Key:
      return frame + "key " + press + " " + keyName(event.code);
    case InputEvent::Button:
      return frame + "button " + (event.code == 1 ? "left " : "right ") + press;
    case InputEvent::Pointer:
      return frame + "pointer " + std::to_string(event.x) + " " + std::to_string(event.y);
    case InputEvent::Close:
      break;
  }
  return frame + "close";
}

InputFile readInputFile(std::istream& in, const std::string& name) {
  InputFile input;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find() gives npos and substr() keeps the whole line. "12 close # quit" leaves
    // "12 close "; a blank or comment-only line is skipped but still counted.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string frame;
    if (!(words >> frame)) continue;
    InputEvent event;
    std::string problem = readWholeNumber(frame, event.frame) ? readInputEvent(words, event)
                                                              : "expected a frame number from 0, found " + frame;
    if (!problem.empty()) {
      input.problem = name + ":" + std::to_string(number) + ": " + problem;
      // Events read before the bad line are kept, and still sorted below.
      break;
    }
    input.events.push_back(event);
  }
  // Lines may come in any frame order. The sort must be stable, or a press and release in the same
  // frame could swap.
  std::stable_sort(input.events.begin(), input.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return input;
}

}  // namespace Zendrik
