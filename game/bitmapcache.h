#ifndef ZENDRIK_BITMAPCACHE_H
#define ZENDRIK_BITMAPCACHE_H

#include <allegro.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zendrik {

// A picture that several may draw, such as the pieces of a map that name one
// file: it goes with the last of them. Nobody draws on it.
using SharedPicture = std::shared_ptr<BITMAP>;
// Empty for a null picture.
SharedPicture sharePicture(BITMAP* picture);

// Decodes each picture file once for a batch of loads, such as the pieces of
// one map: a map names the same ground picture many times, and every load of
// a file shares the one picture decoded, where a copy of each would be fresh
// memory, costing as much as the first reading.
class BitmapCache {
 public:
  // Decodes the files among `files` not read yet, several side by side: a
  // map's sky and hills take most of its loading, and each file stands alone.
  void decodeBeside(const std::vector<std::string>& files);
  // The same before the window's mode is set, beside its setting, which waits
  // on the display: the plain files among `files` are decoded in the order
  // the window most likely gets, and those of any other kind are left for
  // decodeBeside. Nothing of the library but memory is touched. The first
  // use after the mode takes the pictures into the mode's order and depth.
  void decodeAhead(const std::vector<std::string>& files);
  // The picture of `file`, empty when the file does not load. Each file is
  // read once a batch, also one that failed: a batch read beforehand then
  // reads nothing more.
  SharedPicture load(const std::string& file);

 private:
  // The files among `files` not read yet, each once.
  std::vector<std::string> notRead(const std::vector<std::string>& files) const;
  // Decodes each of `files`, several side by side.
  static std::vector<BITMAP*> decodeEach(const std::vector<std::string>& files,
                                         const std::function<BITMAP*(const std::string&)>& decode);
  void settleAhead();

  std::unordered_map<std::string, SharedPicture> pictures;  // empty for a file that did not load
  std::vector<std::string> decodedAhead;                    // until settled
};

}  // namespace Zendrik

#endif
