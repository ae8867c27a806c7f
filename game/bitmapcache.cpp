#include "bitmapcache.h"

#include "librarytext.h"

namespace Zendrik {

BitmapCache::~BitmapCache() {
  for (auto& entry : pictures)
    if (entry.second != nullptr) destroy_bitmap(entry.second);
}

BITMAP* BitmapCache::decoded(const std::string& file) {
  auto found = pictures.find(file);
  if (found != pictures.end()) return found->second;
  BITMAP* picture = isWholeUtf8(file) ? load_bitmap(file.c_str(), nullptr) : nullptr;
  pictures.emplace(file, picture);
  return picture;
}

bool BitmapCache::preload(const std::string& file) { return decoded(file) != nullptr; }

BITMAP* BitmapCache::load(const std::string& file) {
  BITMAP* original = decoded(file);
  if (original == nullptr) return nullptr;
  BITMAP* copy = create_bitmap_ex(bitmap_color_depth(original), original->w, original->h);
  if (copy != nullptr) blit(original, copy, 0, 0, 0, 0, original->w, original->h);
  return copy;
}

}  // namespace Zendrik
