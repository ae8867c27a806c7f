#ifndef ZENDRIK_BMPFILE_H
#define ZENDRIK_BMPFILE_H

#include <allegro.h>

#include <cstddef>
#include <optional>
#include <string>

namespace Zendrik {

// The pictures of the game's content are BMP files of 24 bits a pixel without
// compression. The library reads them a byte at a time through its packed
// file layer, about 25 ns a pixel; the maps' skies and hills made that most of
// the start-up. Here such files are read a row at a time, each copied straight
// into a bitmap of the window's 32 bits a pixel, to the same pixels. Every
// other kind of file, and every other colour depth, is left to the library.

// Where the rows of a BMP file of the plain kind lie within it.
struct BmpLayout {
  int width = 0;
  int height = 0;
  std::size_t pixelOffset = 0;  // of the bottom row, which is stored first
  std::size_t rowStride = 0;    // bytes from one stored row to the next
};

// The layout of a BMP file of the plain kind that begins with `header` and
// holds `fileSize` bytes in all: nothing for any other kind, or for a file
// that ends before its last row.
std::optional<BmpLayout> readBmpLayout(const std::string& header, std::size_t fileSize);

// Where a 32-bit pixel holds its red, green and blue. The window's mode sets
// the library's order; before it the library has another (seen: red and blue
// swapped).
struct ChannelOrder {
  int redShift = 0;
  int greenShift = 0;
  int blueShift = 0;
  bool operator==(const ChannelOrder& other) const;
  bool operator!=(const ChannelOrder& other) const { return !(*this == other); }
};
// The order an X11 window gets on the machines seen, red in the high byte.
constexpr ChannelOrder windowChannelOrder{16, 8, 0};
ChannelOrder libraryChannelOrder();

// The picture in `file` at the library's colour depth, exactly as the
// library's load_bitmap gives it; null when it does not load.
BITMAP* loadPicture(const std::string& file);
// The picture in a plain file at 32 bits in `order`; null for a file of any
// other kind. It touches nothing of the library but memory, so a picture can
// be decoded while the mode is being set.
BITMAP* loadPlainPicture(const std::string& file, ChannelOrder order);
// Rewrites the pixels of a 32-bit picture decoded in one order into another.
void reorderChannels(BITMAP* picture, ChannelOrder from, ChannelOrder to);

}  // namespace Zendrik

#endif
