#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "screen.h"
#include "testsupport.h"

TEST(Screen, ReportsAModeThatCannotBeSet) {
  // Without a display driver no graphics mode can be set.
  Zendrik::Screen screen;
  ZendrikTest::CapturedReports reports;
  EXPECT_FALSE(screen.setVideoMode(800, 600, 32));
  EXPECT_EQ(reports.text(Zendrik::OutputLine), "Failed to set video mode 800*600*32\n");
  EXPECT_EQ(screen.getWidth(), 0);
  EXPECT_EQ(screen.getBufferPage(), nullptr);
}

TEST(Screen, StartsInvisible) {
  Zendrik::Screen screen;
  EXPECT_EQ(screen.getFadeMode(), Zendrik::Invisible);
  screen.flip();  // nothing to show and nowhere to show it: must not fail
}

// Without a page nothing is drawn, and the fades still take their 52 frames:
// the scripts wait on them.
TEST(Screen, FadesTakeTheirFramesWithoutAPage) {
  struct Case {
    const char* name;
    void (Zendrik::Screen::*fade)();
    Zendrik::FadeInOut during, after;
  };
  const Case cases[] = {{"fading in", &Zendrik::Screen::fadeIn, Zendrik::FadeIn, Zendrik::Visible},
                        {"fading out", &Zendrik::Screen::fadeOut, Zendrik::FadeOut, Zendrik::Invisible}};
  for (const Case& c : cases) {
    Zendrik::Screen screen;
    screen.setUnseenMode(800, 600);
    EXPECT_EQ(screen.getBufferPage(), nullptr) << c.name;
    EXPECT_EQ(screen.getWidth(), 800) << c.name;
    (screen.*c.fade)();
    for (int frame = 0; frame < 51; ++frame) screen.flip();
    EXPECT_EQ(screen.getFadeMode(), c.during) << c.name;
    screen.flip();
    EXPECT_EQ(screen.getFadeMode(), c.after) << c.name;
  }
}

// While nothing is shown, the script's fade-in is what the main loop waits for.
TEST(Screen, AfterAFrameThatShowedNothingAFadeEndsTheWaitForTheTick) {
  using namespace std::chrono;
  Zendrik::Screen screen;
  screen.flip();
  std::thread script([&screen] {
    std::this_thread::sleep_for(milliseconds(20));
    screen.fadeIn();
  });
  const auto tick = steady_clock::now() + seconds(20);
  EXPECT_TRUE(screen.waitUntil(tick));
  EXPECT_LT(steady_clock::now(), tick);
  script.join();
  // Begun between the flip and the wait, it ends the wait at once.
  Zendrik::Screen other;
  other.flip();
  other.fadeOut();
  EXPECT_TRUE(other.waitUntil(steady_clock::now() + seconds(20)));
}

// Once frames are shown, every one waits for its tick, fading or not.
TEST(Screen, WaitsForTheTickWhenAFadeCannotShortenIt) {
  using namespace std::chrono;
  struct Case {
    const char* name;
    void (Zendrik::Screen::*fade)();
  };
  const Case cases[] = {{"nothing to show", nullptr}, {"fading in", &Zendrik::Screen::fadeIn},
                        {"fading out", &Zendrik::Screen::fadeOut}};
  for (const Case& c : cases) {
    Zendrik::Screen screen;
    if (c.fade != nullptr) (screen.*c.fade)();
    screen.flip();
    const auto tick = steady_clock::now() + milliseconds(30);
    EXPECT_FALSE(screen.waitUntil(tick)) << c.name;
    EXPECT_GE(steady_clock::now(), tick) << c.name;
  }
}

namespace {
std::uint32_t& pixelOf(BITMAP* b, int x, int y) { return reinterpret_cast<std::uint32_t*>(b->line[y])[x]; }

// Random pixels, top byte included, with every seventh of the sprite's the mask colour.
void fillRandomly(BITMAP* b, bool withMask) {
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      pixelOf(b, x, y) = withMask && (x + y) % 7 == 0 ? MASK_COLOR_32
                                                      : static_cast<std::uint32_t>(std::rand()) << 16 ^ std::rand();
}
}  // namespace

// The blend done here must give exactly the library's pixels, wherever the
// sprite lies against the clipping rectangle.
TEST(Screen, DrawsTranslucentlyAsTheLibraryDoes) {
  set_color_depth(32);
  BITMAP* sprite = create_bitmap(40, 30);
  BITMAP* ours = create_bitmap(100, 80);
  BITMAP* library = create_bitmap(100, 80);
  struct Case {
    int x, y;
    bool clipRect;
  };
  const Case cases[] = {{10, 10, false}, {-15, -20, false}, {75, 60, false}, {-50, 0, false},
                        {0, 90, false},  {5, 5, true},     {50, 40, true}};
  std::srand(7);
  for (const Case& c : cases) {
    for (int alpha = 0; alpha < 256; alpha += c.x == 10 ? 1 : 51) {
      fillRandomly(sprite, true);
      fillRandomly(ours, false);
      set_clip_rect(library, 0, 0, library->w - 1, library->h - 1);
      blit(ours, library, 0, 0, 0, 0, ours->w, ours->h);
      if (c.clipRect)
        for (BITMAP* page : {ours, library}) set_clip_rect(page, 20, 15, 69, 54);
      Zendrik::Screen::drawTranslucent(ours, sprite, c.x, c.y, alpha);
      set_clip_rect(ours, 0, 0, ours->w - 1, ours->h - 1);
      set_trans_blender(0, 0, 0, alpha);
      draw_trans_sprite(library, sprite, c.x, c.y);
      int differing = 0;
      for (int y = 0; y < ours->h; ++y)
        for (int x = 0; x < ours->w; ++x) differing += pixelOf(ours, x, y) != pixelOf(library, x, y);
      EXPECT_EQ(differing, 0) << "at " << c.x << ", " << c.y << (c.clipRect ? " clipped" : "") << ", alpha " << alpha;
    }
  }
  for (BITMAP* b : {sprite, ours, library}) destroy_bitmap(b);
}

// The fades darken the page without the black page they once drew over it:
// the pixels must be those the black page gives, at every darkness.
TEST(Screen, DarkensAsABlackPageDrawnTranslucentlyOverThePage) {
  set_color_depth(32);
  BITMAP* black = create_bitmap(60, 40);
  BITMAP* darkened = create_bitmap(60, 40);
  BITMAP* reference = create_bitmap(60, 40);
  clear_to_color(black, makecol(0, 0, 0));
  std::srand(11);
  for (int alpha = 0; alpha < 256; ++alpha) {
    fillRandomly(darkened, false);
    blit(darkened, reference, 0, 0, 0, 0, darkened->w, darkened->h);
    Zendrik::Screen::darken(darkened, alpha);
    Zendrik::Screen::drawTranslucent(reference, black, 0, 0, alpha);
    int differing = 0;
    for (int y = 0; y < darkened->h; ++y)
      for (int x = 0; x < darkened->w; ++x) differing += pixelOf(darkened, x, y) != pixelOf(reference, x, y);
    EXPECT_EQ(differing, 0) << "alpha " << alpha;
  }
  for (BITMAP* b : {black, darkened, reference}) destroy_bitmap(b);
}
