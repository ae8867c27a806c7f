#ifndef ZENDRIK_DIGEST_H
#define ZENDRIK_DIGEST_H

#include <optional>
#include <string>
#include <string_view>

namespace Zendrik {

// A 64-bit FNV-1a digest as 16 hexadecimal digits: enough to tell a changed
// file or world from the one recorded, with no claim to resist a forger.
std::string digestOf(std::string_view bytes);
// The digest of a file's bytes; nothing when it cannot be read.
std::optional<std::string> digestOfFile(const std::string& path);

}  // namespace Zendrik

#endif
