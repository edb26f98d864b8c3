// Running the sync engine, vdirsyncer, between an export into the folder and the import from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

struct ToolRun {
  int status = 0;      // the exit status; 127 when the program was not found, 128 + N when
                       // killed by signal N
  std::string output;  // standard output and error together
};

// Runs the program (looked up on PATH) with the arguments, its standard input empty, and waits
// for it.
ToolRun run_tool(const std::vector<std::string>& argv);

// The line that says why a run failed: its first "error:" or "critical:" line, else its last
// line that is not Python's noise, else its exit status.
std::string failure_line(const ToolRun& run);

// A line vdirsyncer's Python prints that says nothing about the sync (an unawaited coroutine
// after an error, and the hint to enable tracemalloc for it).
bool is_noise_line(std::string_view line);

}  // namespace cardoro
