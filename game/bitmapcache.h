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
// belongs to its caller, and the first must keep its own until the batch
// ends, as the pieces of a map being built do.
class BitmapCache {
 public:
  BitmapCache() = default;
  ~BitmapCache();
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  // Decodes the files among `files` not read yet, several side by side: a
  // map's sky and hills take most of its loading, and each file stands alone.
  void decodeBeside(const std::vector<std::string>& files);
  // A picture of `file` for the caller, or nullptr when the file does not
  // load. Each file is read once a batch, also one that failed: a batch read
  // beforehand then reads nothing more.
  BITMAP* load(const std::string& file);

 private:
  struct Decoded {
    BITMAP* picture = nullptr;  // nullptr when the file did not load
    bool handedOut = false;     // until then the cache owns the picture
  };
  Decoded& decoded(const std::string& file);

  std::unordered_map<std::string, Decoded> pictures;
};

}  // namespace Zendrik

#endif
