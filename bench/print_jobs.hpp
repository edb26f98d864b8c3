// The print runs the benchmarks make: each format for the whole names file in key order, with
// the starter settings and the answers its questions take with them.
#pragma once

#include <vector>

#include "state/state.hpp"

namespace cardoro::bench {

struct PrintFormat {
  int number;
  const char* name;
  int which_data;
  // The answers to its questions with the starter settings (page ends by blank lines, labels not
  // on laser sheets): any key at the printer check, continuous paper, no title, one side.
  const char* keys;
};

// Every format of the Format menu, in its order.
const std::vector<PrintFormat>& print_formats();
const PrintFormat& print_format_named(const char* name);

// What the Format and Which Data menus would have set, and a selection of the whole names file
// in key order (the label formats leave the notecards out).
void prepare_print(State& state, const PrintFormat& format);

}  // namespace cardoro::bench
