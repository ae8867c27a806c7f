/*
 * Hashes bytes in memory or a whole file, which is first read into one string, and writes the hash
 * as text.
 */
#include "digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace Zendrik {

namespace {
constexpr std::uint64_t offsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t prime = 1099511628211ULL;
}  // namespace

std::string digestOf(std::string_view bytes) {
  std::uint64_t hash = offsetBasis;
  // The unsigned type keeps bytes above 127 from being sign-extended into the upper bits; the
  // product wraps modulo 2^64.
  for (unsigned char c : bytes) hash = (hash ^ c) * prime;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<std::string> digestOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return digestOf(bytes);
}

}  // namespace Zendrik
