// A contact file in another encoding than UTF-8 (an older code page, UTF-16), converted with the
// C library's iconv before the readers see it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

// The bytes, in the encoding iconv knows as `encoding` ("WINDOWS-1252", "UTF-16", "CP850"), as
// UTF-8; nothing when the UTF-8 would pass `max_bytes`, which a conversion piece by piece finds
// before any of it is kept, so that a code page of letters that take many UTF-8 bytes each
// (TSCII's take up to 12) never costs more than the file and the bound. An encoding iconv does not
// know, or bytes that are not text in it, is a Stop naming the file and, for bad bytes, where the
// first one is.
std::optional<std::string> converted_to_utf8(std::string_view bytes, const std::string& encoding,
                                             std::string_view file_name, std::size_t max_bytes);

// The encoding of a file that is plainly UTF-16, as iconv names it, or "" for any other file.
// One that begins with a UTF-16 byte order mark is "UTF-16" (iconv reads the mark). One without
// is "UTF-16LE" or "UTF-16BE" by its zero bytes, which the Latin letters of UTF-16 are full of and
// UTF-8 text never holds: an even number of bytes, at least 8 two-byte units, none of them two
// zeros, a zero byte in at least one in eight of them, and at least nine in ten of its zeros in the
// same half of their unit (the second for little-endian).
std::string apparent_utf16_encoding(std::string_view bytes);

}  // namespace cardoro
