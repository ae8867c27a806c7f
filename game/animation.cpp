#include "animation.h"

#include <fstream>

namespace Zendrik {

AniAction::~AniAction() {
  // Frames are sub-bitmaps of the sheet and must go before it.
  for (BITMAP*& frame : sub) {
    if (frame != nullptr) destroy_bitmap(frame);
    frame = nullptr;
  }
  if (pic != nullptr) destroy_bitmap(pic);
}

Animation::~Animation() {
  for (AniAction* a : actions) delete a;
}

void Animation::load(const char* file) {
  std::ifstream in(file);
  if (!in || !(in >> actionCount)) return;
  for (int i = 0; i < actionCount; ++i)
    if (!readAction(in, file)) return;
}

// Reads one action record; false when reading has to stop. A record cut short
// keeps what was read of it, so a truncated file still shows what it can.
bool Animation::readAction(std::istream& in, const char* file) {
  int index = 0, rate = 0, loopFlag = 0;
  std::string sheet;
  if (!(in >> index >> rate >> loopFlag >> sheet)) {
    allegro_message("animation description %s ends before its last action", file);
    return false;
  }
  BITMAP* pic = load_bitmap(sheet.c_str(), nullptr);
  if (pic == nullptr) {
    allegro_message("failed to load bitmap: %s", sheet.c_str());
    return false;
  }
  AniAction* a = new AniAction;
  a->index = index;
  a->frameRate = rate;
  a->loop = loopFlag != 0;
  a->pic = pic;
  actions.push_back(a);
  readFrames(in, *a, sheet.c_str());
  if (!in) {
    allegro_message("animation description %s ends inside action %d", file, index);
    return false;
  }
  return true;
}

// Every rectangle the file lists is read, so that the next record starts in the
// right place, but only the first maxFrames fit in the frame table.
void Animation::readFrames(std::istream& in, AniAction& a, const char* sheet) {
  int count = 0;
  if (!(in >> count)) return;
  if (count > AniAction::maxFrames)
    allegro_message("action %d of %s has %d frames; only the first %d are kept", a.index, sheet, count,
                    AniAction::maxFrames);
  for (int f = 0; f < count; ++f) {
    int x1, y1, x2, y2;
    if (!(in >> x1 >> y1 >> x2 >> y2)) return;
    if (f >= AniAction::maxFrames) continue;
    bool inside = x1 >= 0 && y1 >= 0 && x2 > x1 && y2 > y1 && x2 <= a.pic->w && y2 <= a.pic->h;
    BITMAP* frame = inside ? create_sub_bitmap(a.pic, x1, y1, x2 - x1, y2 - y1) : nullptr;
    if (frame == nullptr) allegro_message("failed to create sub bitmap for %s", sheet);
    a.sub[f] = frame;
    a.frameCount = f + 1;
  }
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

void Animation::draw(BITMAP* dest, int x, int y) {
  BITMAP* f = currentFrame();
  if (f == nullptr) return;
  if (direction == 1)
    draw_sprite_h_flip(dest, f, x, y);
  else
    draw_sprite(dest, f, x, y);
}

}  // namespace Zendrik
