/*
 * Paints pictures with Allegro and writes them to disk. Colours stay plain RGB while they are
 * blended and become pixel values at the drawing call, in the colour depth set at that time.
 * transparentBitmap and lettering return a new bitmap that the caller owns, and saveImages frees
 * each picture once it has tried to save it.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// t runs from 0 for a to 1 for b and is not clamped, so a value outside that range can push a
// channel out of 0..255.
Colour mix(Colour a, Colour b, float t) {
  auto channel = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Colour lighter(Colour c, int amount) {
  auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  return {clamp(c.r + amount), clamp(c.g + amount), clamp(c.b + amount)};
}

BITMAP* transparentBitmap(int w, int h) {
  BITMAP* bmp = create_bitmap(w, h);
  clear_to_color(bmp, bitmap_mask_color(bmp));
  return bmp;
}

// A single row would divide by zero, so it takes the top colour; an empty range draws nothing.
void verticalGradient(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour top, Colour bottom) {
  for (int y = y1; y <= y2; ++y)
    hline(bmp, x1, y, x2, mix(top, bottom, y2 == y1 ? 0.f : float(y - y1) / float(y2 - y1)).value());
}

void horizontalGradient(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour left, Colour right) {
  for (int x = x1; x <= x2; ++x)
    vline(bmp, x, y1, y2, mix(left, right, x2 == x1 ? 0.f : float(x - x1) / float(x2 - x1)).value());
}

void bevel(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour light, Colour dark) {
  hline(bmp, x1, y1, x2, light.value());
  vline(bmp, x1, y1, y2, light.value());
  // Drawn after the light edges, so the top-right and bottom-left corners end up dark.
  hline(bmp, x1, y2, x2, dark.value());
  vline(bmp, x2, y1, y2, dark.value());
}

void shadedDisc(BITMAP* bmp, int cx, int cy, int radius, Colour base) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y > radius * radius) continue;
      // Distance from a highlight up and to the left of the centre.
      float d = std::hypot(x + radius * 0.4f, y + radius * 0.4f) / (radius * 1.6f);
      // Both halves meet in base at d = 0.5, so no ring shows. The farthest point lies about 1.57
      // radii from the highlight, so d stays below 1 and mix stays between its ends.
      Colour c = d < 0.5f ? mix(lighter(base, 90), base, d * 2) : mix(base, lighter(base, -70), (d - 0.5f) * 2);
      putpixel(bmp, cx + x, cy + y, c.value());
    }
}

void polygonOf(BITMAP* bmp, std::initializer_list<int> points, Colour colour) {
  std::vector<int> coords(points);
  polygon(bmp, static_cast<int>(coords.size() / 2), coords.data(), colour.value());
}

void scatter(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour colour, Colour dim, unsigned seed, int count) {
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> px(x1, x2), py(y1, y2);
  std::uniform_real_distribution<float> shade(0.f, 1.f);
  for (int i = 0; i < count; ++i) {
    // Separate declarators fix the order of the draws, which arguments of one call would not, so a
    // seed repeats its pattern.
    int x = px(engine), y = py(engine);
    putpixel(bmp, x, y, mix(colour, dim, shade(engine)).value());
  }
}

BITMAP* lettering(const char* text, int scale, Colour top, Colour bottom, Colour outline) {
  const int border = scale, shadow = scale;
  const int textW = text_length(font, text), textH = text_height(font);
  BITMAP* glyphs = create_bitmap(textW, textH);
  clear_to_color(glyphs, 0);
  textout_ex(glyphs, font, text, 0, 0, makecol(255, 255, 255), -1);
  // The bounds are tested first because getpixel gives -1 outside the bitmap, which would count as
  // ink.
  auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < textW && y < textH && getpixel(glyphs, x, y) != 0; };
  // Text of 120 by 8 at scale 5 gives 600 + 10 + 5 = 615 by 55.
  const int w = textW * scale + 2 * border + shadow, h = textH * scale + 2 * border + shadow;
  BITMAP* bmp = transparentBitmap(w, h);
  auto eachInked = [&](auto paint) {
    for (int y = 0; y < textH; ++y)
      for (int x = 0; x < textW; ++x)
        if (inked(x, y)) paint(x, y, border + x * scale, border + y * scale);
  };
  // Shadow and outline first: a block of either colour around every inked
  // pixel, which the letters' own blocks then cover.
  auto surround = [&](int offset, Colour colour) {
    eachInked([&](int, int, int left, int upper) {
      rectfill(bmp, left - border + offset, upper - border + offset, left + scale + border - 1 + offset,
               upper + scale + border - 1 + offset, colour.value());
    });
  };
  // The whole shadow goes down before any outline; mixed per letter, it would cover a neighbour's
  // outline.
  surround(shadow, lighter(outline, -20));
  surround(0, outline);
  eachInked([&](int x, int y, int left, int upper) {
    for (int row = 0; row < scale; ++row) {
      Colour c = mix(top, bottom, float(y * scale + row) / float(textH * scale - 1));
      // The top row of each block catches the light.
      if (row == 0 && !inked(x, y - 1)) c = lighter(c, 40);
      hline(bmp, left, upper + row, left + scale - 1, c.value());
    }
  });
  destroy_bitmap(glyphs);
  return bmp;
}

bool saveImage(const std::string& path, BITMAP* bmp) {
  std::error_code error;
  // This overload does not throw on a filesystem error; if the folder is missing, the save below
  // fails and reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (save_bitmap(path.c_str(), bmp, nullptr) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool saveImages(const std::string& dir, std::initializer_list<NamedImage> images) {
  bool written = true;
  for (const auto& [name, draw] : images) {
    BITMAP* bmp = draw();
    // saveImage stands left of && so that it still runs after an earlier failure. dir needs its
    // trailing slash, as the name is simply appended.
    written = saveImage(dir + name, bmp) && written;
    destroy_bitmap(bmp);
  }
  return written;
}
