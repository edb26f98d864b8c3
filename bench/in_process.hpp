// The figures taken inside one program: a search plus sort of the names file, and a print run of
// every format, each on the real presenter and a real terminal (a pseudo-terminal that nobody
// types on), with the files and the printer file of a data directory.
#pragma once

#include <string>
#include <vector>

namespace cardoro::bench {

struct TimedJob {
  std::string name;
  std::vector<double> seconds;        // one per run
  std::vector<double> floor_seconds;  // its lower bound, measured in the same run
  std::size_t printed_bytes = 0;      // what the last run sent to the printer
  int records = 0;                    // records it read
};

struct InProcessFigures {
  TimedJob search_sort;
  std::vector<TimedJob> print_formats;
};

// Runs `runs` rounds in a child process on a pseudo-terminal of 80 x 25, in `directory`.
InProcessFigures measure_in_process(const std::string& directory, int runs);

}  // namespace cardoro::bench
