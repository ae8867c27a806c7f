/*
 * Walks text one UTF-8 sequence at a time, with one helper judging each position for both the
 * check and the replacement, so text that passes the check comes out of printable() unchanged.
 */
#include "librarytext.h"

#include <cstddef>

namespace Zendrik {

namespace {
// The length of the whole UTF-8 sequence at `at`, or 0 when there is none.
std::size_t sequenceLength(const std::string& text, std::size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  // 0xc0 and 0xc1 could only begin overlong forms, and leads above 0xf4 lie past the Unicode
  // range.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xc2 && lead <= 0xdf ? 2
                       : lead >= 0xe0 && lead <= 0xef ? 3
                       : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                      : 0;
  // A sequence cut off by the end is refused before its missing bytes are read.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80) return 0;
  return length;
}
}  // namespace

bool isWholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = sequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string printable(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = sequenceLength(text, i);
    if (length > 0) {
      shown.append(text, i, length);
      i += length;
    } else {
      shown += '?';
      // Only one byte is skipped, so 0xe2 followed by 'A' gives "?A".
      ++i;
    }
  }
  return shown;
}

}  // namespace Zendrik
