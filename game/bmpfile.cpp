#include "bmpfile.h"

#include <cstdint>
#include <fstream>
#include <vector>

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

// Rows are stored from the bottom, one after the other, each read into one
// buffer: a buffer for the whole file would be fresh memory the size of the
// picture, whose first writing costs as much as the reading.
BITMAP* copyRows(std::istream& in, const BmpLayout& layout, ChannelOrder order) {
  BITMAP* picture = create_bitmap_ex(32, layout.width, layout.height);
  if (picture == nullptr) return nullptr;
  const int redShift = order.redShift, greenShift = order.greenShift, blueShift = order.blueShift;
  std::vector<unsigned char> row(layout.rowStride);
  in.seekg(static_cast<std::streamoff>(layout.pixelOffset));
  for (int stored = 0; stored < layout.height; ++stored) {
    if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) {
      destroy_bitmap(picture);
      return nullptr;
    }
    const unsigned char* from = row.data();
    auto* to = reinterpret_cast<std::uint32_t*>(picture->line[layout.height - 1 - stored]);
    for (int x = 0; x < layout.width; ++x, from += bytesPerPixel)
      to[x] = std::uint32_t{from[2]} << redShift | std::uint32_t{from[1]} << greenShift |
              std::uint32_t{from[0]} << blueShift;
  }
  return picture;
}

// The plain kind's layout, read from the open file; nothing for any other kind.
std::optional<BmpLayout> readLayout(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  std::string header(plainPixelOffset, '\0');
  if (size < 0 || !in.seekg(0).read(header.data(), static_cast<std::streamsize>(header.size()))) return std::nullopt;
  return readBmpLayout(header, static_cast<std::size_t>(size));
}
}  // namespace

std::optional<BmpLayout> readBmpLayout(const std::string& header, std::size_t fileSize) {
  if (header.size() < plainPixelOffset || header.compare(0, 2, "BM") != 0) return std::nullopt;
  const bool plain = readUnsigned(header, 10, 4) == plainPixelOffset && readUnsigned(header, 14, 4) == infoHeaderSize &&
                     readUnsigned(header, 26, 2) == 1 && readUnsigned(header, 28, 2) == bitsPerPixel &&
                     readUnsigned(header, 30, 4) == 0 && readUnsigned(header, 46, 4) == 0;
  const std::int32_t width = readSigned32(header, 18);
  const std::int32_t height = readSigned32(header, 22);
  // A file stored from the top has a negative height; the library's reading of those is its own.
  if (!plain || width <= 0 || height <= 0 || width > largestSide || height > largestSide) return std::nullopt;
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.pixelOffset = plainPixelOffset;
  layout.rowStride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
  if (fileSize < layout.pixelOffset + layout.rowStride * static_cast<std::size_t>(height)) return std::nullopt;
  return layout;
}

bool ChannelOrder::operator==(const ChannelOrder& other) const {
  return redShift == other.redShift && greenShift == other.greenShift && blueShift == other.blueShift;
}

ChannelOrder libraryChannelOrder() { return {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32}; }

// A file that turns out shorter than its header says, say one being written
// meanwhile, is left to the library as well.
BITMAP* loadPicture(const std::string& file) {
  if (get_color_depth() == 32)
    if (BITMAP* picture = loadPlainPicture(file, libraryChannelOrder())) return picture;
  return load_bitmap(file.c_str(), nullptr);
}

BITMAP* loadPlainPicture(const std::string& file, ChannelOrder order) {
  if (!namesBmp(file)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  const std::optional<BmpLayout> layout = in ? readLayout(in) : std::nullopt;
  return layout ? copyRows(in, *layout, order) : nullptr;
}

void reorderChannels(BITMAP* picture, ChannelOrder from, ChannelOrder to) {
  for (int y = 0; y < picture->h; ++y) {
    auto* pixel = reinterpret_cast<std::uint32_t*>(picture->line[y]);
    for (int x = 0; x < picture->w; ++x) {
      const std::uint32_t p = pixel[x];
      pixel[x] = (p >> from.redShift & 0xff) << to.redShift | (p >> from.greenShift & 0xff) << to.greenShift |
                 (p >> from.blueShift & 0xff) << to.blueShift;
    }
  }
}

}  // namespace Zendrik
