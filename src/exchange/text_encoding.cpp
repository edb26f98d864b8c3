/*
 * Converts a whole file to UTF-8 with iconv, a buffer at a time, and throws a Stop at the first
 * bytes it cannot convert, so no partial text is returned.
 */
#include "exchange/text_encoding.hpp"

#include <iconv.h>

#include <cerrno>

#include "state/stop.hpp"

namespace cardoro {

std::string converted_to_utf8(std::string_view bytes, const std::string& encoding,
                              std::string_view file_name) {
  const iconv_t converter = ::iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw Stop{"The encoding " + encoding + " is not one that iconv knows (iconv --list names " +
                   "them). Nothing was imported.",
               1};
  // Closes the converter on the throw below as well as on return.
  struct Closer {
    iconv_t converter;
    ~Closer() { ::iconv_close(converter); }
  } closer{converter};
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[16384];
  while (in_left > 0) {
    char* to = buffer;
    std::size_t room = sizeof buffer;
    // iconv advances in and to and lowers in_left and room, so each round resumes where the last
    // one stopped.
    const std::size_t result = ::iconv(converter, &in, &in_left, &to, &room);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (result != static_cast<std::size_t>(-1)) continue;
    // The buffer is full; its contents are already in out, and the next round starts with it
    // empty.
    if (errno == E2BIG) continue;
    // Counted from 1: with 10 bytes in the file and 4 unconverted, the bad one is byte 7.
    throw Stop{std::string(file_name) + ", byte " + std::to_string(bytes.size() - in_left + 1) +
                   ": " +
                   (errno == EINVAL ? "a character cut short at the end" : "bytes that are not ") +
                   (errno == EINVAL ? "" : encoding + " text") + ". Nothing was imported.",
               1};
  }
  return out;
}

}  // namespace cardoro
