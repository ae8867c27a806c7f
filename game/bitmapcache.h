#ifndef ZENDRIK_BITMAPCACHE_H
#define ZENDRIK_BITMAPCACHE_H

#include <allegro.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Zendrik {

// Decodes each picture file once for a batch of loads, such as the pieces of
// one map: a map names the same ground picture many times, and copying a
// decoded picture costs a fraction of reading the file. The first load of a
// file hands out the decoded picture itself, later ones copies of it; each
// belongs to its caller, and the first must keep its own until the batch ends,
// as the pieces of a map being built do. A copy of every first use cost a
// fifth of the demo's start-up.
class BitmapCache {
 public:
  BitmapCache() = default;
  ~BitmapCache();
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  // Decodes the files among `files` not decoded yet, several side by side:
  // a map's sky and hills take most of its loading, and each file stands alone.
  void decodeBeside(const std::vector<std::string>& files);
  // A picture of `file` for the caller to destroy, or nullptr when the file
  // does not load (then the next call tries the file again).
  BITMAP* load(const std::string& file);

 private:
  struct Decoded {
    BITMAP* picture;
    bool handedOut;  // until then the cache owns it
  };
  std::unordered_map<std::string, Decoded> decoded;
};

}  // namespace Zendrik

#endif
