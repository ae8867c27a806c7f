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

BITMAP* decodeFile(const std::string& file) { return isWholeUtf8(file) ? loadPicture(file) : nullptr; }
}  // namespace

SharedPicture sharePicture(BITMAP* picture) {
  return picture != nullptr ? SharedPicture(picture, destroy_bitmap) : SharedPicture();
}

void BitmapCache::decodeBeside(const std::vector<std::string>& files) {
  std::vector<std::string> wanted;
  for (const std::string& file : files)
    if (pictures.count(file) == 0 && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
      wanted.push_back(file);
  std::vector<BITMAP*> decodedPictures(wanted.size(), nullptr);
  std::atomic<std::size_t> next{0};
  auto decode = [&] {
    for (std::size_t i = next++; i < wanted.size(); i = next++) decodedPictures[i] = decodeFile(wanted[i]);
  };
  std::vector<std::thread> decoders;
  for (std::size_t i = 1; i < std::min<std::size_t>(mostDecoders, wanted.size()); ++i)
    decoders.push_back(runBeside(decode));
  decode();
  for (std::thread& decoder : decoders)
    if (decoder.joinable()) decoder.join();
  for (std::size_t i = 0; i < wanted.size(); ++i) pictures[wanted[i]] = sharePicture(decodedPictures[i]);
}

SharedPicture BitmapCache::load(const std::string& file) {
  auto found = pictures.find(file);
  if (found == pictures.end()) found = pictures.emplace(file, sharePicture(decodeFile(file))).first;
  return found->second;
}

}  // namespace Zendrik
