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
  // does not load (then the next call tries the file again).
  BITMAP* load(const std::string& file);

 private:
  std::unordered_map<std::string, BITMAP*> decoded;
};

}  // namespace Zendrik

#endif
