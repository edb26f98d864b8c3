// Letter case of plain ASCII letters, the only letters whose case the program folds: names of the
// exchange formats' properties and headers, and the texts compared in any case. Bytes above 127
// (code page 437 or UTF-8) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace cardoro {

std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);

// Whether the two texts are the same but for the case of their ASCII letters.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace cardoro
