#ifndef ZENDRIK_LIBRARYTEXT_H
#define ZENDRIK_LIBRARYTEXT_H

#include <string>

namespace Zendrik {

// The library reads text and file names as UTF-8 and goes wrong on some
// malformed sequences: its message box loops for ever on a lead byte 0xff and
// seven continuation bytes, and its file functions overrun memory on a long run
// of 0xff. Names read from content files and scripts reach it only when whole,
// and messages show them through `printable`.

// True when every byte of `text` belongs to a whole UTF-8 sequence.
bool isWholeUtf8(const std::string& text);
// `text` with each byte that is not part of a whole UTF-8 sequence replaced by '?'.
std::string printable(const std::string& text);

}  // namespace Zendrik

#endif
