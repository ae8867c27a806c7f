/*
 * Turns Colour values into pixels and finished bitmaps into files. The gradients and the disc get
 * their shades from mix, while saveImages runs each drawing function in turn, passes the bitmap to
 * saveImage and then frees it.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

Colour mix(Colour a, Colour b, float t) {
  // Rounds to nearest, so 10 to 21 at 0.5 gives 16; t is not clamped and must stay within 0 to 1.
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

void verticalGradient(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour top, Colour bottom) {
  // Both end rows are painted; a single row would divide 0 by 0, so it takes the top colour.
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
  hline(bmp, x1, y2, x2, dark.value());
  vline(bmp, x2, y1, y2, dark.value());
}

void shadedDisc(BITMAP* bmp, int cx, int cy, int radius, Colour base) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y > radius * radius) continue;
      // Distance from a highlight up and to the left of the centre.
      float d = std::hypot(x + radius * 0.4f, y + radius * 0.4f) / (radius * 1.6f);
      // The far rim gives d of about 1.57 / 1.6 = 0.98, so neither blend runs past its end colour.
      Colour c = d < 0.5f ? mix(lighter(base, 90), base, d * 2) : mix(base, lighter(base, -70), (d - 0.5f) * 2);
      putpixel(bmp, cx + x, cy + y, c.value());
    }
}

void polygonOf(BITMAP* bmp, std::initializer_list<int> points, Colour colour) {
  std::vector<int> coords(points);
  polygon(bmp, static_cast<int>(coords.size() / 2), coords.data(), colour.value());
}

bool saveImage(const std::string& path, BITMAP* bmp) {
  std::error_code error;
  // With an error code this does not throw; if the folder is still missing, the save below fails
  // and reports it.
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
    written = saveImage(dir + name, bmp) && written;
    // Freed even after a failed save, so draw must hand over a new bitmap on each call.
    destroy_bitmap(bmp);
  }
  return written;
}
