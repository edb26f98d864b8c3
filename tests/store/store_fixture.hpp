// Small helpers for the byte-format tests: expected bytes are spelled out by hand from the layout
// rules, and these only save counting blanks.
#pragma once

#include <functional>
#include <string>

#include "state/state.hpp"

namespace cardoro::testing {

inline std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// The byte 4 between last and first name in a personal index key.
inline const std::string sep(1, key_separator);

inline std::string zeros(std::size_t n) {
  return std::string(n, '\0');
}

// The message of the Stop that `action` throws, or "(no stop)".
inline std::string stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "(no stop)";
}

}  // namespace cardoro::testing
