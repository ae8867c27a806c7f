#ifndef ZENDRIK_BITMAPCACHE_H
#define ZENDRIK_BITMAPCACHE_H

#include <allegro.h>

#include <string>
#include <unordered_map>

namespace Zendrik {

// Decodes each picture file once for a batch of loads, such as the pieces of
// one map, and hands out copies: a map names the same ground picture many
// times, and copying a decoded picture costs a fraction of reading the file.
// Every copy belongs to its caller, so nothing outlives the batch but the copies.
class BitmapCache {
 public:
  BitmapCache() = default;
  ~BitmapCache();
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  // A picture of `file` for the caller to destroy, or nullptr when the file
  // does not load. Each file is read once a batch, also one that failed: a
  // batch read beforehand then reads nothing more.
  BITMAP* load(const std::string& file);
  // Decodes `file` for later loads, without a copy; false when it does not load.
  bool preload(const std::string& file);

 private:
  // The decoded picture, owned by the cache, or nullptr when it did not load.
  BITMAP* decoded(const std::string& file);

  std::unordered_map<std::string, BITMAP*> pictures;
};

}  // namespace Zendrik

#endif
