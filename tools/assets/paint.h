#ifndef ZENDRIK_PAINT_H
#define ZENDRIK_PAINT_H

#include <allegro.h>

#include <functional>
#include <string>
#include <utility>

// Small painting helpers for the content tool: colours as plain RGB, shading
// done by interpolation so that the art reads as lit metal and glass.
struct Colour {
  int r, g, b;
  int value() const { return makecol(r, g, b); }
};

Colour mix(Colour a, Colour b, float t);
Colour lighter(Colour c, int amount);

// A bitmap cleared to the library's transparent colour (magenta).
BITMAP* transparentBitmap(int w, int h);
void verticalGradient(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour top, Colour bottom);
void horizontalGradient(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour left, Colour right);
// A raised or sunken frame: light on the top-left edges, dark on the bottom-right.
void bevel(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour light, Colour dark);
// A disc lit from the top-left, for rivets, lenses and round bodies.
void shadedDisc(BITMAP* bmp, int cx, int cy, int radius, Colour base);
void polygonOf(BITMAP* bmp, std::initializer_list<int> points, Colour colour);
// Single pixels of `colour`, some of them dimmed toward `dim`, scattered over the
// rectangle the same way in every build: stars, dust, sparks of light.
void scatter(BITMAP* bmp, int x1, int y1, int x2, int y2, Colour colour, Colour dim, unsigned seed, int count);
// `text` in the library's font, each of its pixels drawn as a block of
// `scale` × `scale`, filled from `top` to `bottom`, with an outline of `outline`
// and a drop shadow below and to the right: lettering for titles.
BITMAP* lettering(const char* text, int scale, Colour top, Colour bottom, Colour outline);

// Creates the folders of `path` and saves the bitmap; false on failure.
bool saveImage(const std::string& path, BITMAP* bmp);

// A picture by file name, drawn when it is written.
using NamedImage = std::pair<const char*, std::function<BITMAP*()>>;
// Draws and saves each picture into the folder `dir`; false if any failed.
bool saveImages(const std::string& dir, std::initializer_list<NamedImage> images);

#endif
