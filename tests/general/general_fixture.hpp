// Shared by the tests of category revision, setup and the help pages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "state/state.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {

// Runs a dialogue; true when it returned by itself, false when it was still waiting for a key
// when the script ran out.
template <class Dialogue>
bool returns(Dialogue&& dialogue) {
  try {
    dialogue();
    return true;
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, ScriptedTerminal::kOutOfKeys);
    return false;
  }
}

// The message of the Stop that ends a dialogue, or "" when it returns.
template <class Dialogue>
std::string stop_message(Dialogue&& dialogue) {
  try {
    dialogue();
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "";
}

// A help file of 82 pages whose page n reads "page n" on its first line and is blank otherwise,
// so that a test sees which page is shown.
inline std::string numbered_help_file() {
  std::string bytes;
  for (int page = 1; page <= 82; ++page) {
    std::string first = "page " + std::to_string(page);
    first.resize(38, ' ');
    bytes += first + std::string(8 * 38, ' ');
  }
  return bytes;
}

}  // namespace cardoro::testing
