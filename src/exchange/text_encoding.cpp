#include "exchange/text_encoding.hpp"

#include <iconv.h>

#include <cerrno>
#include <functional>

#include "state/stop.hpp"

namespace cardoro {

namespace {

// Hands each piece of the UTF-8 to `piece` in turn until it returns false; reports whether it
// never did.
bool convert(iconv_t converter, std::string_view bytes, const std::string& encoding,
             std::string_view file_name, const std::function<bool(std::string_view)>& piece) {
  char buffer[16384];
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  for (;;) {
    char* to = buffer;
    std::size_t room = sizeof buffer;
    // Once the input is spent, one more call for what a stateful decoder still holds back.
    const bool flushing = in_left == 0;
    const std::size_t result = flushing ? ::iconv(converter, nullptr, nullptr, &to, &room)
                                        : ::iconv(converter, &in, &in_left, &to, &room);
    const int error = errno;
    if (!piece({buffer, static_cast<std::size_t>(to - buffer)})) return false;
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) return true;
      continue;
    }
    if (error == E2BIG) continue;
    throw Stop{std::string(file_name) + ", byte " + std::to_string(bytes.size() - in_left + 1) +
                   ": " +
                   (error == EINVAL ? "a character cut short at the end" : "bytes that are not ") +
                   (error == EINVAL ? "" : encoding + " text") + ". Nothing was imported.",
               1};
  }
}

}  // namespace

std::optional<std::string> converted_to_utf8(std::string_view bytes, const std::string& encoding,
                                             std::string_view file_name, std::size_t max_bytes) {
  const iconv_t converter = ::iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw Stop{"The encoding " + encoding + " is not one that iconv knows (iconv --list names " +
                   "them). Nothing was imported.",
               1};
  struct Closer {
    iconv_t converter;
    ~Closer() { ::iconv_close(converter); }
  } closer{converter};
  // Converted twice, first only to measure: a string grown as it comes would take up to twice the
  // bound, and one too large is never held at all.
  std::size_t size = 0;
  if (!convert(converter, bytes, encoding, file_name, [&](std::string_view piece) {
        size += piece.size();
        return size <= max_bytes;
      }))
    return std::nullopt;
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(size);
  convert(converter, bytes, encoding, file_name, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

std::string apparent_utf16_encoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return "UTF-16";
  constexpr std::size_t kFewestUnits = 8;
  if (bytes.size() % 2 != 0 || bytes.size() < 2 * kFewestUnits) return "";
  std::size_t zeros_first = 0;
  std::size_t zeros_second = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const bool first = bytes[i] == '\0';
    const bool second = bytes[i + 1] == '\0';
    // A U+0000 is in no text; a binary file has runs of zeros.
    if (first && second) return "";
    zeros_first += first ? 1 : 0;
    zeros_second += second ? 1 : 0;
  }
  const bool little_endian = zeros_second >= zeros_first;
  const std::size_t most = little_endian ? zeros_second : zeros_first;
  const std::size_t rest = little_endian ? zeros_first : zeros_second;
  // The few zeros on the other side are letters such as U+4E00 (一) or U+0100 (Ā).
  if (8 * most < bytes.size() / 2 || 9 * rest > most) return "";
  return little_endian ? "UTF-16LE" : "UTF-16BE";
}

}  // namespace cardoro
