// Stop: the one way a dialogue ends the program early, and what each kind of stop says.
//
// A leaf like state/state.hpp (which includes it): every folder may throw or catch a Stop.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

namespace cardoro {

// A file or device error, a stop signal or (in tests) a key script that has run out. It unwinds
// from wherever it happens to main() or to the test harness, which restore the terminal and report
// it. Whoever must act on a stop asks its kind, its errno and its file, never its words.
struct Stop {
  enum class Kind {
    Failure,            // any other end with a line: a refused option or import, another program
                        // on the names file, a terminal that cannot be used
    FileCondition,      // a file or device that failed or cannot be trusted
    NamesFileInUse,     // another program holds the data directory
    RecordNumberFault,  // a record number outside the names file, met before anything went to it
    NormalEnd,          // Ctrl-C or SIGTERM: as Quit
    TerminalClosed,     // SIGHUP, or a terminal that has gone
  };

  // A failure with this line and exit status.
  Stop(std::string line, int status) : message(std::move(line)), exit_status(status) {}

  static Stop normal_end();
  static Stop terminal_closed();

  std::string message;  // the line main prints; empty for a normal end
  int exit_status;
  Kind kind = Kind::Failure;
  int error = 0;     // a file condition's errno; 0 where no system call failed ("Input past end")
  std::string file;  // what a file condition or a record-number fault names: a data file, the
                     // printer file, the directory, "lock" or "terminal"
  // The line ends with the hint that a new names file in this directory would mend it; for the
  // names file of another directory (-d) the hint is said for that one.
  bool directory_hint = false;
};

// The words for a failed system call's condition: "Disk full".
std::string condition_text(int error);

// A system call on `file` failed with `error`: "Disk full (DATA.ZD0)".
Stop stop_for_errno(int error, std::string_view file);

// A file that cannot be trusted, in the form of the system's own conditions:
// "Input past end (SETUP.ZD0)".
Stop file_stop(std::string_view condition, std::string_view file);

// A slot outside 1..100 of `file`: "Record number 0 outside 1..100 (DATA.ZD0)".
Stop record_number_stop(int slot, std::string_view file);

}  // namespace cardoro
