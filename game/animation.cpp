#include "animation.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "bitmapcache.h"
#include "bmpfile.h"
#include "librarytext.h"
#include "lock.h"
#include "reporter.h"

namespace Zendrik {

// Frames are sub-bitmaps of the sheet and must go before it, which they do:
// the sheet is let go after this body has run.
AniAction::~AniAction() {
  for (BITMAP*& frame : sub) {
    if (frame != nullptr) destroy_bitmap(frame);
    frame = nullptr;
  }
}

Animation::~Animation() {
  for (AniAction* a : actions) delete a;
}

namespace {

// Every fighter of a role shows the same sheet, and a battle leaves its fallen
// where they lie until the next map: one decoded picture serves every action
// that names the file while any of them lives, where a copy each made every
// fighter cost the whole sheet again. Fighters are made and deleted on both the
// game's and the script's thread.
std::shared_ptr<BITMAP> sharedSheet(const std::string& file) {
  static std::mutex guard;
  static std::map<std::string, std::weak_ptr<BITMAP>> inUse;  // by the file's absolute name
  if (!isWholeUtf8(file)) return nullptr;
  std::error_code noName;
  const std::string name = std::filesystem::absolute(file, noName).string();
  std::lock_guard<std::mutex> hold(guard);
  std::shared_ptr<BITMAP> sheet = inUse[name].lock();
  if (sheet != nullptr) return sheet;
  // Names stay only while their sheet is shown, however many files are tried.
  for (auto entry = inUse.begin(); entry != inUse.end();)
    entry = entry->second.expired() ? inUse.erase(entry) : std::next(entry);
  sheet = sharePicture(loadPicture(file));
  if (sheet == nullptr) return nullptr;
  inUse[name] = sheet;
  return sheet;
}

// Every rectangle the record lists is read, so that the next record starts in
// the right place, but only as many as the frame table holds are kept. False
// when the stream ends first.
bool readFrames(std::istream& in, ActionRecord& record) {
  int count = 0;
  if (!(in >> count)) return false;
  record.frameCount = count;
  for (int f = 0; f < count; ++f) {
    FrameRect rect;
    if (!(in >> rect.x1 >> rect.y1 >> rect.x2 >> rect.y2)) return false;
    if (f < AniAction::maxFrames) record.frames.push_back(rect);
  }
  return true;
}

// A hold of fewer than 0 extra ticks has no meaning of its own; the nearest
// that has one is 0, a new frame every tick.
int holdTicks(const ActionRecord& record, const char* shownFile) {
  if (record.frameRate >= 0) return record.frameRate;
  report(MessageBox, "animation description %s: action %d has frame rate %d; its frames change every tick", shownFile,
         record.index, record.frameRate);
  return 0;
}

// Feet and boots are a few rows high: the sole spans the lowest painted row
// and the two above it.
constexpr int soleRows = 3;

Sole findSole(BITMAP* frame) {
  const int transparent = bitmap_mask_color(frame);
  Sole sole{frame->w, -1};
  int lowest = -1;
  for (int y = frame->h - 1; y >= 0 && (lowest < 0 || y > lowest - soleRows); --y)
    for (int x = 0; x < frame->w; ++x) {
      if (getpixel(frame, x, y) == transparent) continue;
      if (lowest < 0) lowest = y;
      sole.left = std::min(sole.left, x);
      sole.right = std::max(sole.right, x);
    }
  if (lowest < 0) return {0, frame->w - 1};
  return sole;
}

void cutFrames(AniAction& a, const ActionRecord& record, const std::string& shownSheet) {
  std::size_t kept = std::min<std::size_t>(record.frames.size(), AniAction::maxFrames);
  for (std::size_t f = 0; f < kept; ++f) {
    const FrameRect& r = record.frames[f];
    bool inside = r.x1 >= 0 && r.y1 >= 0 && r.x2 > r.x1 && r.y2 > r.y1 && r.x2 <= a.pic->w && r.y2 <= a.pic->h;
    BITMAP* frame = inside ? create_sub_bitmap(a.pic.get(), r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1) : nullptr;
    if (frame == nullptr) report(MessageBox, "failed to create sub bitmap for %s", shownSheet.c_str());
    a.sub[f] = frame;
    if (frame != nullptr) a.soles[f] = findSole(frame);
    a.frameCount = static_cast<int>(f) + 1;
  }
}

}  // namespace

AnimationDescription readAnimationDescription(std::istream& in) {
  AnimationDescription description;
  if (!(in >> description.actionCount)) return description;
  for (int i = 0; i < description.actionCount; ++i) {
    ActionRecord record;
    if (!(in >> record.index >> record.frameRate >> record.loopFlag >> record.sheet)) {
      description.cut = AnimationDescription::CutBeforeAction;
      return description;
    }
    bool whole = readFrames(in, record);
    description.actions.push_back(std::move(record));
    if (!whole) {
      description.cut = AnimationDescription::CutInsideAction;
      return description;
    }
  }
  return description;
}

// A fighter whose role has no description stays without looks; the line
// says why, as a map that cannot be read does.
void Animation::load(const char* file) {
  std::ifstream in(file);
  if (!in) {
    report(OutputLine, "Cannot open animation description %s", printable(file).c_str());
    countProblem();
    return;
  }
  load(readAnimationDescription(in), file);
}

std::string cutMessage(const AnimationDescription& description, const std::string& shownFile) {
  switch (description.cut) {
    case AnimationDescription::CutBeforeAction:
      return "animation description " + shownFile + " ends before its last action";
    case AnimationDescription::CutInsideAction:
      return "animation description " + shownFile + " ends inside action " +
             std::to_string(description.actions.back().index);
    default:
      return "";
  }
}

// A sheet that cannot be loaded stops the loading there. A description cut
// short keeps what was read of it, so that it still shows what it can.
void Animation::load(const AnimationDescription& description, const char* file) {
  actionCount = description.actionCount;
  const std::string shownFile = printable(file);
  for (const ActionRecord& record : description.actions)
    if (!addAction(record, shownFile.c_str())) return;
  const std::string cut = cutMessage(description, shownFile);
  if (!cut.empty()) report(MessageBox, "%s", cut.c_str());
}

// `shownFile` is the description's name as messages show it.
bool Animation::addAction(const ActionRecord& record, const char* shownFile) {
  const std::string shownSheet = printable(record.sheet);
  std::shared_ptr<BITMAP> pic = sharedSheet(record.sheet);
  if (pic == nullptr) {
    report(MessageBox, "failed to load bitmap: %s", shownSheet.c_str());
    return false;
  }
  AniAction* a = new AniAction;
  a->index = record.index;
  a->frameRate = holdTicks(record, shownFile);
  a->loop = record.loopFlag != 0;
  a->pic = std::move(pic);
  actions.push_back(a);
  if (record.frameCount > AniAction::maxFrames)
    report(MessageBox, "action %d of %s has %d frames; only the first %d are kept", a->index, shownSheet.c_str(),
           record.frameCount, AniAction::maxFrames);
  cutFrames(*a, record, shownSheet);
  return true;
}

void Animation::setAction(int i) {
  for (AniAction* a : actions) {
    if (a->index != i) continue;
    current = a;
    action = i;
    frame = 0;
    frameRate = a->frameRate;
    loop = a->loop;
    timer = 0;
    return;
  }
}

void Animation::setAction(int i, bool l) {
  setAction(i);
  loop = l;
}

void Animation::setFrame(int i) {
  int count = current != nullptr ? current->frameCount : 0;
  frame = (i < 0 || i >= count) ? 0 : i;
}

void Animation::nextFrame() {
  if (current == nullptr || current->frameCount == 0) return;
  if (timer != 0) {
    --timer;
    return;
  }
  if (frame < current->frameCount - 1)
    ++frame;
  else if (loop)
    frame = 0;
  timer = frameRate;
}

BITMAP* Animation::currentFrame() const {
  if (current == nullptr || frame < 0 || frame >= current->frameCount) return nullptr;
  return current->sub[frame];
}

int Animation::getFrameWidth() const {
  BITMAP* f = currentFrame();
  return f != nullptr ? f->w : 0;
}

int Animation::getFrameHeight() const {
  BITMAP* f = currentFrame();
  return f != nullptr ? f->h : 0;
}

Sole Animation::getSole() const {
  BITMAP* f = currentFrame();
  if (f == nullptr) return {};
  Sole sole = current->soles[frame];
  if (direction == 1) return {f->w - 1 - sole.right, f->w - 1 - sole.left};
  return sole;
}

void Animation::draw(BITMAP* dest, int x, int y) {
  BITMAP* f = currentFrame();
  if (f == nullptr) return;
  if (direction == 1)
    draw_sprite_h_flip(dest, f, x, y);
  else
    draw_sprite(dest, f, x, y);
}

}  // namespace Zendrik
