// Eight bytes of a text looked at in one machine word, for the loops that pass over long runs of
// plain bytes (the fields of every record an export writes).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cardoro {

inline constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

// The eight bytes of `text` from `at`, which must be there.
inline std::uint64_t word_at(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, kWordBytes);
  return word;
}

// The byte in each of the eight places.
inline constexpr std::uint64_t repeated_byte(unsigned char byte) {
  return 0x0101010101010101u * byte;
}

// Whether any of the eight bytes is below `limit` (at most 128).
inline constexpr bool has_byte_below(std::uint64_t word, unsigned char limit) {
  return ((word - repeated_byte(limit)) & ~word & repeated_byte(0x80)) != 0;
}

// Whether any of the eight bytes is `byte`.
inline constexpr bool has_byte(std::uint64_t word, unsigned char byte) {
  return has_byte_below(word ^ repeated_byte(byte), 1);
}

}  // namespace cardoro
