#include "screen.h"

#include <cstdio>

namespace Zendrik {

namespace {
constexpr int visiblePage = 1;  // vbuffer[1 - index] with index fixed at 0
constexpr int fallbackColorDepth = 32;

void destroyIfAny(BITMAP*& bitmap) {
  if (bitmap != nullptr) destroy_bitmap(bitmap);
  bitmap = nullptr;
}
}  // namespace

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

bool Screen::setVideoMode(int w, int h, int bitsPerPixel) {
  // Video bitmaps belong to the mode they were made in and must be gone before
  // the mode changes, whether or not the new one can be set.
  destroyVideoPages();
  int depth = desktop_color_depth();
  set_color_depth(depth > 0 ? depth : fallbackColorDepth);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) {
    std::printf("Failed to set video mode %d*%d*%d\n", w, h, bitsPerPixel);
    return false;
  }
  takeSize(w, h, bitsPerPixel);
  destroyPages();
  // X11 gives a single full-size video bitmap, so only the visible page is
  // required; the hidden one is made where the driver has room for it.
  vbuffer[visiblePage] = create_video_bitmap(w, h);
  vbuffer[1 - visiblePage] = create_video_bitmap(w, h);
  if (vbuffer[visiblePage] == nullptr) {
    std::printf("Failed to create video bitmap.");
    return false;
  }
  createMemoryPages();
  show_video_bitmap(vbuffer[visiblePage]);
  return true;
}

bool Screen::setMemoryMode(int w, int h) {
  takeSize(w, h, get_color_depth());
  destroyPages();
  createMemoryPages();
  return mbuffer != nullptr;
}

void Screen::takeSize(int w, int h, int bitsPerPixel) {
  width = w;
  height = h;
  bpp = bitsPerPixel;
  index = 0;
}

void Screen::createMemoryPages() {
  mbuffer = create_bitmap(width, height);
  overlay = create_bitmap(width, height);
  if (overlay != nullptr) clear_to_color(overlay, makecol(0, 0, 0));
}

void Screen::fadeIn() {
  alpha = 255;
  fadeInOut = FadeIn;
}

void Screen::fadeOut() {
  alpha = 0;
  fadeInOut = FadeOut;
}

void Screen::copyToVisiblePage() {
  BITMAP* page = getCurrentPage();
  if (mbuffer == nullptr || page == nullptr) return;
  blit(mbuffer, page, 0, 0, 0, 0, mbuffer->w, mbuffer->h);
}

void Screen::showWithOverlay(int darkness) {
  if (mbuffer != nullptr && overlay != nullptr) {
    set_trans_blender(0, 0, 0, darkness);
    draw_trans_sprite(mbuffer, overlay, 0, 0);
  }
  copyToVisiblePage();
}

void Screen::flip() {
  switch (fadeInOut.load()) {
    case Visible:
      copyToVisiblePage();
      break;
    case FadeIn:
      showWithOverlay(alpha);
      alpha -= rate;
      if (alpha < 0) fadeInOut = Visible;
      break;
    case FadeOut:
      showWithOverlay(alpha);
      alpha += rate;
      if (alpha > 255) fadeInOut = Invisible;
      break;
    case Invisible:
      break;
  }
}

}  // namespace Zendrik
