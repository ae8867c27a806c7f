#include "recorder.h"

namespace Zendrik {

namespace {
constexpr int buttonBits[] = {1, 2};
}  // namespace

bool Recorder::open(const std::string& file, unsigned seed, const std::vector<ContentFile>& content) {
  out.open(file, std::ios::trunc);
  out << "zendrik-recording " << Recording::formatVersion << "\n"
      << "# Made by zendrik --record; play it with zendrik --replay or zendrik-level --replay.\n"
      << "seed " << seed << "\n";
  for (const ContentFile& f : content) out << "content " << f.path << " " << f.digest << "\n";
  out.flush();
  return out.good();
}

// Every key an input line can name is recorded, whether the game reads it or
// not: what the game reads is for the game to decide when it plays back.
void Recorder::record(long long frame, const ControlState& state) {
  if (!out.is_open()) return;
  const std::streampos before = out.tellp();
  if (state.pointerX != last.pointerX || state.pointerY != last.pointerY)
    write({frame, InputEvent::Pointer, 0, false, state.pointerX, state.pointerY});
  for (int bit : buttonBits)
    if ((state.buttons & bit) != (last.buttons & bit)) write({frame, InputEvent::Button, bit, (state.buttons & bit) != 0});
  for (int code = 1; code < KEY_MAX; ++code)
    if (state.keys[code] != last.keys[code] && !keyName(code).empty())
      write({frame, InputEvent::Key, code, state.keys[code]});
  if (state.closing) write({frame, InputEvent::Close});
  last = state;
  if (out.tellp() != before) out.flush();
}

void Recorder::finish(long long frames) {
  if (!out.is_open()) return;
  out << frames << " end\n";
  out.close();
}

void Recorder::write(const InputEvent& event) { out << describeInputEvent(event) << "\n"; }

}  // namespace Zendrik
