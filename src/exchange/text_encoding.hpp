// A contact file in another encoding than UTF-8 (an older code page, UTF-16), converted with the
// C library's iconv before the readers see it.
#pragma once

#include <string>
#include <string_view>

namespace cardoro {

// The bytes, in the encoding iconv knows as `encoding` ("WINDOWS-1252", "UTF-16", "CP850"), as
// UTF-8. An encoding iconv does not know, or bytes that are not text in it, is a Stop naming the
// file and, for bad bytes, where the first one is.
std::string converted_to_utf8(std::string_view bytes, const std::string& encoding,
                              std::string_view file_name);

}  // namespace cardoro
