/*
 * Holds the version text in one constant shared by its includers.
 */
#pragma once

namespace cardoro {
inline constexpr const char* kVersion = "1.44";
}
