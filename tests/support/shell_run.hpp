// Runs a shell command and keeps what it says, for the tests and benchmarks that use the
// system's tools (poppler, CUPS, enscript).
#pragma once

#include <string>

namespace cardoro::testing {

// A shell command's status (its exit status; -1 when it did not exit) and what it wrote to its
// standard output and error.
struct ShellResult {
  int status = -1;
  std::string output;
};
ShellResult run_shell(const std::string& command);

}  // namespace cardoro::testing
