#include "bmpfile.h"

#include <cstdint>
#include <fstream>

namespace Zendrik {

namespace {
// The plain kind: a file header and a 40-byte information header, then the
// rows, with no palette or colour masks between.
constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t plainPixelOffset = fileHeaderSize + infoHeaderSize;
constexpr int bitsPerPixel = 24;
constexpr int bytesPerPixel = 3;  // blue, green, red
// Beyond any picture of ours, and small enough that no size below overflows.
constexpr int largestSide = 1 << 15;

std::uint32_t readUnsigned(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::int32_t readSigned32(const std::string& bytes, std::size_t at) {
  return static_cast<std::int32_t>(readUnsigned(bytes, at, 4));
}

// The library picks a file's reader by its extension, whatever it holds.
bool namesBmp(const std::string& file) {
  if (file.size() < 4 || file[file.size() - 4] != '.') return false;
  std::string extension = file.substr(file.size() - 3);
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  return extension == "bmp";
}

// In one read: taken a character at a time, a sky's file alone cost 3 ms.
std::optional<std::string> readWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.seekg(0).read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

BITMAP* copyRows(const std::string& bytes, const BmpLayout& layout) {
  BITMAP* picture = create_bitmap_ex(32, layout.width, layout.height);
  if (picture == nullptr) return nullptr;
  const int redShift = _rgb_r_shift_32, greenShift = _rgb_g_shift_32, blueShift = _rgb_b_shift_32;
  for (int row = 0; row < layout.height; ++row) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data()) + layout.pixelOffset +
                       layout.rowStride * static_cast<std::size_t>(layout.height - 1 - row);
    auto* to = reinterpret_cast<std::uint32_t*>(picture->line[row]);
    for (int x = 0; x < layout.width; ++x, from += bytesPerPixel)
      to[x] = std::uint32_t{from[2]} << redShift | std::uint32_t{from[1]} << greenShift |
              std::uint32_t{from[0]} << blueShift;
  }
  return picture;
}
}  // namespace

std::optional<BmpLayout> readBmpLayout(const std::string& bytes) {
  if (bytes.size() < plainPixelOffset || bytes.compare(0, 2, "BM") != 0) return std::nullopt;
  const bool plain = readUnsigned(bytes, 10, 4) == plainPixelOffset && readUnsigned(bytes, 14, 4) == infoHeaderSize &&
                     readUnsigned(bytes, 26, 2) == 1 && readUnsigned(bytes, 28, 2) == bitsPerPixel &&
                     readUnsigned(bytes, 30, 4) == 0 && readUnsigned(bytes, 46, 4) == 0;
  const std::int32_t width = readSigned32(bytes, 18);
  const std::int32_t height = readSigned32(bytes, 22);
  // A file stored from the top has a negative height; the library's reading of those is its own.
  if (!plain || width <= 0 || height <= 0 || width > largestSide || height > largestSide) return std::nullopt;
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.pixelOffset = plainPixelOffset;
  layout.rowStride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
  if (bytes.size() < layout.pixelOffset + layout.rowStride * static_cast<std::size_t>(height)) return std::nullopt;
  return layout;
}

BITMAP* loadPicture(const std::string& file) {
  if (get_color_depth() == 32 && namesBmp(file)) {
    const std::optional<std::string> bytes = readWholeFile(file);
    const std::optional<BmpLayout> layout = bytes ? readBmpLayout(*bytes) : std::nullopt;
    if (layout) return copyRows(*bytes, *layout);
  }
  return load_bitmap(file.c_str(), nullptr);
}

}  // namespace Zendrik
