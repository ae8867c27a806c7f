#include "bitmapcache.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "bmpfile.h"
#include "librarytext.h"
#include "lock.h"

namespace Zendrik {

namespace {
constexpr unsigned mostDecoders = 4;  // threads; the maps have a handful of large pictures
}  // namespace

void BitmapCache::decodeBeside(const std::vector<std::string>& files) {
  std::vector<std::string> wanted;
  for (const std::string& file : files)
    if (isWholeUtf8(file) && decoded.count(file) == 0 && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
      wanted.push_back(file);
  std::vector<BITMAP*> pictures(wanted.size(), nullptr);
  std::atomic<std::size_t> next{0};
  auto decode = [&] {
    for (std::size_t i = next++; i < wanted.size(); i = next++) pictures[i] = loadPicture(wanted[i]);
  };
  std::vector<std::thread> decoders;
  for (unsigned i = 1; i < std::min<std::size_t>(mostDecoders, wanted.size()); ++i) decoders.push_back(runBeside(decode));
  decode();
  for (std::thread& decoder : decoders)
    if (decoder.joinable()) decoder.join();
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (pictures[i] != nullptr) decoded.emplace(wanted[i], Decoded{pictures[i], false});
}

BitmapCache::~BitmapCache() {
  for (auto& entry : decoded)
    if (!entry.second.handedOut) destroy_bitmap(entry.second.picture);
}

BITMAP* BitmapCache::load(const std::string& file) {
  auto found = decoded.find(file);
  if (found == decoded.end()) {
    BITMAP* picture = isWholeUtf8(file) ? loadPicture(file) : nullptr;
    if (picture != nullptr) decoded.emplace(file, Decoded{picture, true});
    return picture;
  }
  BITMAP* original = found->second.picture;
  if (!found->second.handedOut) {
    found->second.handedOut = true;
    return original;
  }
  BITMAP* copy = create_bitmap_ex(bitmap_color_depth(original), original->w, original->h);
  if (copy != nullptr) blit(original, copy, 0, 0, 0, 0, original->w, original->h);
  return copy;
}

}  // namespace Zendrik
