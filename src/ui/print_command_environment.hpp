// The environment a --print-to command runs in: the program's own, with the variables that
// describe the run it is sent (paper/run_layout.hpp) in place of any it had.
#pragma once

#include <string>
#include <vector>

#include "paper/run_layout.hpp"

namespace cardoro {

// `base` is an environ-style list (NAME=value entries, ending with a null).
std::vector<std::string> print_command_environment(const char* const* base,
                                                   const paper::RunLayout& layout);

}  // namespace cardoro
