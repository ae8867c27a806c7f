/*
 * Keeps decoded pictures by file name, so that loads of one file share a bitmap. Batches pass
 * through notRead, which drops known and repeated names, and decodeEach, which spreads the
 * decoding over threads; the map itself is changed only on the calling thread. Pictures decoded
 * before the mode is set stay listed in decodedAhead until settleAhead fits them to the mode,
 * which decodeBeside and load do first.
 */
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

BITMAP* decodeAheadOfTheMode(const std::string& file) {
  return isWholeUtf8(file) ? loadPlainPicture(file, windowChannelOrder) : nullptr;
}
}  // namespace

SharedPicture sharePicture(BITMAP* picture) {
  return picture != nullptr ? SharedPicture(picture, destroy_bitmap) : SharedPicture();
}

std::vector<std::string> BitmapCache::notRead(const std::vector<std::string>& files) const {
  std::vector<std::string> wanted;
  for (const std::string& file : files)
    if (pictures.count(file) == 0 && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
      wanted.push_back(file);
  return wanted;
}

// The shared counter gives each index to one thread, so every slot has a single writer and results
// line up with `files`. The caller decodes too: ten files ask for three helpers, one file for
// none, and the work finishes even if no helper runs.
std::vector<BITMAP*> BitmapCache::decodeEach(const std::vector<std::string>& files,
                                             const std::function<BITMAP*(const std::string&)>& decode) {
  std::vector<BITMAP*> decoded(files.size(), nullptr);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) decoded[i] = decode(files[i]);
  };
  std::vector<std::thread> decoders;
  for (std::size_t i = 1; i < std::min<std::size_t>(mostDecoders, files.size()); ++i)
    decoders.push_back(runBeside(work));
  work();
  for (std::thread& decoder : decoders)
    if (decoder.joinable()) decoder.join();
  return decoded;
}

void BitmapCache::decodeBeside(const std::vector<std::string>& files) {
  // Must come before notRead: a picture dropped for its depth then counts as unread and is decoded
  // again here.
  settleAhead();
  const std::vector<std::string> wanted = notRead(files);
  const std::vector<BITMAP*> decoded = decodeEach(wanted, decodeFile);
  for (std::size_t i = 0; i < wanted.size(); ++i) pictures[wanted[i]] = sharePicture(decoded[i]);
}

void BitmapCache::decodeAhead(const std::vector<std::string>& files) {
  const std::vector<std::string> wanted = notRead(files);
  const std::vector<BITMAP*> decoded = decodeEach(wanted, decodeAheadOfTheMode);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // No empty entry is stored, since that would count as read and keep decodeFile from trying the
    // file.
    if (decoded[i] == nullptr) continue;
    pictures[wanted[i]] = sharePicture(decoded[i]);
    decodedAhead.push_back(wanted[i]);
  }
}

// A mode of another depth has no use for the pictures; they are read again.
void BitmapCache::settleAhead() {
  const ChannelOrder order = libraryChannelOrder();
  for (const std::string& file : decodedAhead) {
    if (get_color_depth() != 32)
      pictures.erase(file);
    else if (order != windowChannelOrder)
      reorderChannels(pictures[file].get(), windowChannelOrder, order);
  }
  // Emptied so that a later call cannot reorder the same pixels twice.
  decodedAhead.clear();
}

SharedPicture BitmapCache::load(const std::string& file) {
  settleAhead();
  auto found = pictures.find(file);
  if (found == pictures.end()) found = pictures.emplace(file, sharePicture(decodeFile(file))).first;
  return found->second;
}

}  // namespace Zendrik
