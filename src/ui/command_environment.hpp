// The environment a print command runs in. It runs in the data directory, so a PATH entry that
// is empty or relative would find its programs there: a file of the names file's directory named
// like a program would run in its place. The program's own absolute path goes with it, so that a
// command can start this very program without looking for it at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/run_layout.hpp"

namespace cardoro {

// The variable that holds the program's absolute path: `"$CARDORO" --render-pdf`.
inline constexpr const char* kProgramVariable = "CARDORO";

// `environment` (NAME=VALUE, null-ended, as environ) with PATH's empty and relative entries left
// out (the system's default path when none is left), CARDORO set to `program_path`, and the
// variables that describe the run it is sent (paper/run_layout.hpp) in place of any it had.
std::vector<std::string> print_command_environment(const char* const* environment,
                                                   std::string_view program_path,
                                                   const paper::RunLayout& layout = {});

// The running program's absolute path, as the kernel gives it; "" when it cannot be read.
std::string running_program_path();

}  // namespace cardoro
