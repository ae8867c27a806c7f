#include "screen.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "lock.h"
#include "reporter.h"

namespace Zendrik {

namespace {
constexpr int visiblePage = 1;  // vbuffer[1 - index] with index fixed at 0
constexpr int fallbackColorDepth = 32;
constexpr int fullDarkness = 255;  // the alpha at which a fade shows black

void destroyIfAny(BITMAP*& bitmap) {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
  bitmap = nullptr;
}

constexpr std::uint32_t maskColour = MASK_COLOR_32;

bool isLinear32(BITMAP* bitmap) { return is_memory_bitmap(bitmap) && bitmap_color_depth(bitmap) == 32; }

// The weight the library's translucency blender gives `alpha`.
std::uint32_t blendWeight(int alpha) { return alpha == 0 ? 0 : alpha + 1; }

// The library's translucency blender on 32-bit pixels: red and blue in one
// step, green in another, the top byte cleared.
// `weight` is the blender's alpha plus one, or 0 for alpha 0.
inline std::uint32_t blendTranslucent(std::uint32_t over, std::uint32_t under, std::uint32_t weight) {
  std::uint32_t redBlue = ((over & 0xFF00FF) - (under & 0xFF00FF)) * weight / 256 + under;
  std::uint32_t green = ((over & 0xFF00) - (under & 0xFF00)) * weight / 256 + (under & 0xFF00);
  return (redBlue & 0xFF00FF) | (green & 0xFF00);
}

// The part of the sprite at (x, y) that falls inside dest's clipping rectangle.
struct Overlap {
  int left, top, right, bottom;  // in dest, right and bottom one past the end
};

Overlap overlapOf(BITMAP* dest, BITMAP* sprite, int x, int y) {
  const bool clipping = dest->clip != 0;
  return {std::max(x, clipping ? dest->cl : 0), std::max(y, clipping ? dest->ct : 0),
          std::min(x + sprite->w, clipping ? dest->cr : dest->w),
          std::min(y + sprite->h, clipping ? dest->cb : dest->h)};
}
}  // namespace

void Screen::darken(BITMAP* dest, int alpha) {
  // What the blend below gives at full darkness, at the cost of a clear: the
  // first frame of every fade-in is such a frame.
  if (alpha == fullDarkness) {
    clear_to_color(dest, 0);
    return;
  }
  const std::uint32_t weight = blendWeight(alpha);
  // The width is read once: a pixel written could otherwise be the bitmap's
  // own field, and the row would not be blended several pixels at once.
  for (int row = 0, rows = dest->h, n = dest->w; row < rows; ++row) {
    auto* to = reinterpret_cast<std::uint32_t*>(dest->line[row]);
    for (int i = 0; i < n; ++i) to[i] = blendTranslucent(0, to[i], weight);
  }
}

void Screen::drawTranslucent(BITMAP* dest, BITMAP* sprite, int x, int y, int alpha) {
  set_trans_blender(0, 0, 0, alpha);
  if (!isLinear32(dest) || !isLinear32(sprite) || alpha < 0 || alpha > 255) {
    draw_trans_sprite(dest, sprite, x, y);
    return;
  }
  const Overlap area = overlapOf(dest, sprite, x, y);
  const std::uint32_t weight = blendWeight(alpha);
  // Without a branch in the row, so that the compiler can blend several pixels at once.
  for (int row = area.top; row < area.bottom; ++row) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(sprite->line[row - y]) + (area.left - x);
    auto* to = reinterpret_cast<std::uint32_t*>(dest->line[row]) + area.left;
    for (int i = 0, n = area.right - area.left; i < n; ++i) {
      const std::uint32_t blended = blendTranslucent(from[i], to[i], weight);
      to[i] = from[i] == maskColour ? to[i] : blended;
    }
  }
}

Screen::Screen() = default;

Screen::~Screen() { destroyPages(); }

void Screen::destroyPages() {
  destroyVideoPages();
  destroyIfAny(mbuffer);
  destroyIfAny(overlay);
}

void Screen::destroyVideoPages() {
  destroyIfAny(vbuffer[0]);
  destroyIfAny(vbuffer[1]);
}

// The memory page is made while the mode is set: it needs only the colour
// depth, and its first writing, with which the system hands its memory over,
// costs more than a frame's drawing, which clears it again anyway.
bool Screen::setVideoMode(int w, int h, int bitsPerPixel) {
  // Video bitmaps belong to the mode they were made in and must be gone before
  // the mode changes, whether or not the new one can be set.
  destroyVideoPages();
  int depth = desktop_color_depth();
  set_color_depth(depth > 0 ? depth : fallbackColorDepth);
  BITMAP* page = nullptr;
  std::thread paging = runBeside([&page, w, h] { page = blankPage(w, h); });
  const bool modeSet = set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) == 0;
  if (paging.joinable()) paging.join();
  if (!modeSet) {
    destroyIfAny(page);
    report(OutputLine, "Failed to set video mode %d*%d*%d", w, h, bitsPerPixel);
    return false;
  }
  takeSize(w, h, bitsPerPixel);
  destroyPages();
  mbuffer = page;
  pageBlack = true;
  // X11 gives a single full-size video bitmap, so only the visible page is
  // required; the hidden one is made where the driver has room for it.
  vbuffer[visiblePage] = create_video_bitmap(w, h);
  vbuffer[1 - visiblePage] = create_video_bitmap(w, h);
  if (vbuffer[visiblePage] == nullptr) {
    report(OutputWithoutLineEnd, "Failed to create video bitmap.");
    return false;
  }
  show_video_bitmap(vbuffer[visiblePage]);
  return true;
}

bool Screen::setMemoryMode(int w, int h) {
  setUnseenMode(w, h);
  mbuffer = blankPage(w, h);
  pageBlack = true;
  return mbuffer != nullptr;
}

void Screen::setUnseenMode(int w, int h) {
  takeSize(w, h, get_color_depth());
  destroyPages();
}

void Screen::takeSize(int w, int h, int bitsPerPixel) {
  width = w;
  height = h;
  bpp = bitsPerPixel;
  index = 0;
}

// Touches nothing of the library but memory, so any thread may make it. Black
// is 0 in any channel order; makecol would read the order the mode is setting.
BITMAP* Screen::blankPage(int w, int h) {
  BITMAP* page = create_bitmap(w, h);
  if (page != nullptr) clear_to_color(page, 0);
  return page;
}

void Screen::fadeIn() { beginFade(FadeIn, fullDarkness); }

void Screen::fadeOut() { beginFade(FadeOut, 0); }

void Screen::beginFade(FadeInOut mode, int startAlpha) {
  {
    std::lock_guard<std::mutex> hold(fadeMutex);
    alpha = startAlpha;
    fadeInOut = mode;
  }
  fadeBegun.notify_all();
}

bool Screen::waitUntil(std::chrono::steady_clock::time_point tick) {
  if (!showedNothing) {
    std::this_thread::sleep_until(tick);
    return false;
  }
  std::unique_lock<std::mutex> hold(fadeMutex);
  return fadeBegun.wait_until(hold, tick, [this] { return fadeInOut.load() != Invisible; });
}

// The library's X thread sends the window's image to the server while it holds
// the library's lock; acquiring the page takes that lock, so a copy never
// writes the image while it is being sent.
void Screen::copyToVisiblePage() {
  BITMAP* page = getCurrentPage();
  if (mbuffer == nullptr || page == nullptr) return;
  acquire_bitmap(page);
  blit(mbuffer, page, 0, 0, 0, 0, mbuffer->w, mbuffer->h);
  release_bitmap(page);
}

// A 32-bit page is darkened in place; a page of another depth gets the black
// page drawn over it by the library, made at its first fade.
void Screen::showDarkened(int darkness) {
  if (isLinear32(mbuffer)) {
    darken(mbuffer, darkness);
  } else {
    if (overlay == nullptr && (overlay = create_bitmap(width, height)) != nullptr)
      clear_to_color(overlay, makecol(0, 0, 0));
    if (overlay != nullptr) drawTranslucent(mbuffer, overlay, 0, 0, darkness);
  }
  copyToVisiblePage();
}

BITMAP* Screen::takePageToDraw() {
  const FadeInOut mode = fadeInOut.load();
  pageLeftUndrawn = mode == Invisible || (mode != Visible && alpha.load() >= fullDarkness);
  if (pageLeftUndrawn) return nullptr;
  pageBlack = false;
  return mbuffer;
}

// The fade moves on whether or not there is a page to show it on.
void Screen::flip() {
  const FadeInOut mode = fadeInOut.load();
  showedNothing = mode == Invisible;
  if (mbuffer != nullptr) show(mode);
  advanceFade(mode);
  pageLeftUndrawn = false;
}

// A page left undrawn holds an older frame: it is shown black, as it was
// judged to be, even should the script have begun another fade meanwhile.
void Screen::show(FadeInOut mode) {
  if (pageLeftUndrawn && mode != Invisible) {
    showBlack();
    return;
  }
  switch (mode) {
    case Visible:
      copyToVisiblePage();
      break;
    case FadeIn:
    case FadeOut:
      showDarkened(alpha);
      break;
    case Invisible:
      break;
  }
}

// A page still black is shown as it is: the first frame after the window
// opens needs no clearing, nor one after a fade-out's last.
void Screen::showBlack() {
  if (pageBlack)
    copyToVisiblePage();
  else
    showDarkened(fullDarkness);
  pageBlack = true;
}

void Screen::advanceFade(FadeInOut mode) {
  if (mode == FadeIn) {
    alpha -= rate;
    if (alpha < 0) fadeInOut = Visible;
  } else if (mode == FadeOut) {
    alpha += rate;
    if (alpha > 255) fadeInOut = Invisible;
  }
}

}  // namespace Zendrik
