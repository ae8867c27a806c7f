#include "bmpfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bitmapcache.h"
#include "testsupport.h"

using namespace ZendrikTest;

namespace {
void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

// A plain 24-bit file of `width` x `height` whose pixels count up from 0 byte
// by byte, padding included; rows are stored from the bottom.
std::string plainBmp(int width, int height) {
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + stride * height, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  putLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  putLittleEndian(bytes, 10, 54, 4);
  putLittleEndian(bytes, 14, 40, 4);
  putLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
  putLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);
  putLittleEndian(bytes, 26, 1, 2);
  putLittleEndian(bytes, 28, 24, 2);
  for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}
}  // namespace

TEST(BmpFile, FindsTheRowsOfAPlainFile) {
  const std::optional<Zendrik::BmpLayout> layout = Zendrik::readBmpLayout(plainBmp(3, 2), plainBmp(3, 2).size());
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->width, 3);
  EXPECT_EQ(layout->height, 2);
  EXPECT_EQ(layout->pixelOffset, 54u);
  EXPECT_EQ(layout->rowStride, 12u);  // 9 bytes of pixels padded to a multiple of 4
}

// What is not of the plain kind, whole, is left to the library.
TEST(BmpFile, LeavesEveryOtherKindToTheLibrary) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;
  };
  const Case cases[] = {
      {"another signature", 0, 'P' | 'M' << 8, 2}, {"a palette before the rows", 10, 54 + 1024, 4},
      {"a longer header", 14, 108, 4},              {"no width", 18, 0, 4},
      {"rows stored from the top", 22, static_cast<std::uint32_t>(-2), 4},
      {"an absurd height", 22, 1u << 20, 4},         {"two planes", 26, 2, 2},
      {"8 bits a pixel", 28, 8, 2},                  {"compressed rows", 30, 1, 4},
      {"colours in use", 46, 16, 4},
  };
  for (const Case& c : cases) {
    std::string bytes = plainBmp(3, 2);
    putLittleEndian(bytes, c.at, c.value, c.width);
    EXPECT_FALSE(Zendrik::readBmpLayout(bytes, bytes.size()).has_value()) << c.what;
  }
  const std::string whole = plainBmp(3, 2);
  EXPECT_FALSE(Zendrik::readBmpLayout(whole, whole.size() - 1).has_value()) << "a row cut short";
  EXPECT_FALSE(Zendrik::readBmpLayout(whole.substr(0, 30), 30).has_value()) << "a header cut short";
}

TEST(BmpFile, LoadsPicturesAsTheLibraryDoes) {
  ScopedContentDir folder;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"odd.bmp", plainBmp(3, 2)},
      {"odd.BMP", plainBmp(5, 3)},
      {"short.bmp", plainBmp(4, 4).substr(0, 60)},
      {"plain.pcx", plainBmp(2, 2)},
  };
  for (const auto& f : files) {
    writeTextFile(folder.file(f.name), f.bytes);
    EXPECT_EQ(differenceFromLibrary(folder.file(f.name)), "") << f.name;
  }
  EXPECT_EQ(differenceFromLibrary(folder.file("missing.bmp")), "");
  for (const std::string& picture : demoPictures()) EXPECT_EQ(differenceFromLibrary(picture), "") << picture;
}

// Decoded before the window's mode is set, in the order a window most likely
// gets, the pictures are the library's once the mode has set its own order and
// depth: here the library's order without a window, which is another, at 32
// bits and at 16. A file of another kind is read after the mode.
TEST(BmpFile, PicturesDecodedAheadOfTheModeComeOutAsTheLibraryLoadsThem) {
  ASSERT_NE(Zendrik::libraryChannelOrder(), Zendrik::windowChannelOrder);
  ScopedContentDir folder;
  writeTextFile(folder.file("odd.bmp"), plainBmp(5, 3));
  writeTextFile(folder.file("plain.pcx"), plainBmp(2, 2));
  std::vector<std::string> files = demoPictures();
  files.insert(files.end(), {folder.file("odd.bmp"), folder.file("plain.pcx"), folder.file("missing.bmp")});
  for (int depth : {32, 16}) {
    set_color_depth(32);
    Zendrik::BitmapCache pictures;
    pictures.decodeAhead(files);
    set_color_depth(depth);
    for (const std::string& file : files)
      EXPECT_EQ(differenceFromLibrary(file, pictures.load(file).get()), "") << file << " at " << depth << " bits";
  }
  set_color_depth(32);
}
