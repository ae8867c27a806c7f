#ifndef ZENDRIK_SCREEN_H
#define ZENDRIK_SCREEN_H

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Zendrik {

enum FadeInOut { Invisible = 0, FadeIn = 1, FadeOut = 2, Visible = 3 };

// The window's pages. Every frame is composed on the memory page and copied to
// the visible video page once, darkened while a fade to or from black runs.
// Without a window (the level runner) there is only the memory page, where
// frames are composed as for the window and nothing is shown; or, as nobody
// sees them, no page at all: nothing is drawn, and the fades advance just the
// same, for the scripts that wait on them.
class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // What set_trans_blender(0, 0, 0, alpha) and draw_trans_sprite draw:
  // `sprite` over `dest` at (x, y), translucent, its mask colour left out.
  // Between two 32-bit memory bitmaps the pixels are blended here, to the same
  // values, several times faster than the library's call per pixel: the speech
  // box, the bar's backdrop and the fades are drawn every frame.
  static void drawTranslucent(BITMAP* dest, BITMAP* sprite, int x, int y, int alpha);
  // What drawTranslucent of a black page over the whole of `dest`, a 32-bit
  // memory bitmap, draws at `alpha` 0 … 255, without a black page to read: the
  // fades darken the page so every frame.
  static void darken(BITMAP* dest, int alpha);

  // The window and its pages.
  bool setVideoMode(int w, int h, int bpp);
  // The pages without a window, at the library's current colour depth.
  bool setMemoryMode(int w, int h);
  // The view's size without any page.
  void setUnseenMode(int w, int h);
  void flip();
  // The main loop's wait for its next tick. While the window shows nothing a
  // frame is only worth showing once a fade begins, so after a flip that showed
  // nothing the wait ends as soon as one does, and says so: the fade's first
  // frame is then drawn at once instead of up to a tick later.
  bool waitUntil(std::chrono::steady_clock::time_point tick);

  // Null in the unseen mode: there is nothing to draw on. Whoever takes it
  // may draw on it.
  BITMAP* getBufferPage() {
    pageBlack = false;
    return mbuffer;
  }
  // The page to compose the coming frame on, or null when nothing composed
  // would reach the window: while it shows nothing, and at a fade's full
  // darkness, which is black whatever lies under it (the first frame of every
  // fade-in). The next flip then shows such a frame black.
  BITMAP* takePageToDraw();
  BITMAP* getCurrentPage() { return vbuffer[1 - index]; }

  // Called from the script thread: alpha is stored before the mode, and flip
  // reads the mode before alpha, so a fade never starts from a stale darkness.
  void fadeIn();
  void fadeOut();
  FadeInOut getFadeMode() const { return fadeInOut.load(); }

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  int getBitsPerPixel() const { return bpp; }

 private:
  static BITMAP* blankPage(int w, int h);
  void destroyPages();
  void destroyVideoPages();
  void takeSize(int w, int h, int bitsPerPixel);
  void show(FadeInOut mode);
  void advanceFade(FadeInOut mode);
  void showDarkened(int darkness);
  void showBlack();
  void copyToVisiblePage();
  void beginFade(FadeInOut mode, int startAlpha);

  int width = 0;
  int height = 0;
  int bpp = 0;
  int index = 0;
  BITMAP* vbuffer[2] = {nullptr, nullptr};
  BITMAP* mbuffer = nullptr;
  std::atomic<FadeInOut> fadeInOut{Invisible};
  std::atomic<int> alpha{0};
  bool showedNothing = true;  // whether the last flip did; the main loop's alone
  bool pageLeftUndrawn = false;  // by the frame takePageToDraw began
  bool pageBlack = false;        // the memory page, as made or as last shown undrawn
  std::mutex fadeMutex;
  std::condition_variable fadeBegun;
  int rate = 5;
  BITMAP* overlay = nullptr;  // the black page of fades that the library draws
};

}  // namespace Zendrik

#endif
