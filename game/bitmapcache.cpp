/*
 * Reads a picture file on first request, keeps the decoded bitmap until the cache is destroyed,
 * and answers each successful request, the first included, with a fresh copy.
 */
#include "bitmapcache.h"

#include "librarytext.h"

namespace Zendrik {

BitmapCache::~BitmapCache() {
  for (auto& entry : decoded) destroy_bitmap(entry.second);
}

BITMAP* BitmapCache::load(const std::string& file) {
  auto found = decoded.find(file);
  if (found == decoded.end()) {
    BITMAP* picture = isWholeUtf8(file) ? load_bitmap(file.c_str(), nullptr) : nullptr;
    if (picture == nullptr) return nullptr;
    found = decoded.emplace(file, picture).first;
  }
  BITMAP* original = found->second;
  // Made at the original's colour depth, so the blit converts nothing.
  BITMAP* copy = create_bitmap_ex(bitmap_color_depth(original), original->w, original->h);
  if (copy != nullptr) blit(original, copy, 0, 0, 0, 0, original->w, original->h);
  return copy;
}

}  // namespace Zendrik
