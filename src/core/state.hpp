// The program-wide state: every variable the dialogues share, held in one object.
//
// This header is a leaf: it includes no other header of the program, so every folder may include
// it. The services (screen, clock, printer, data directory) are reached through the pointers below;
// their interfaces live in ui/ and store/.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace cardoro {

class ScreenConsole;
class PrinterStream;
class DataDirectory;

// A file or device error, a stop signal or (in tests) a key script that has run out. It unwinds from
// wherever it happens to main() or to the test harness, which restore the terminal and report it.
struct Stop {
  std::string message;  // one line naming the condition; empty for a normal end (Ctrl-C, SIGTERM)
  int exit_status = 1;

  static Stop normal_end() { return Stop{"", 0}; }
};

// The one line that names a failed system call's condition.
inline std::string condition_text(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOSPC: return "Disk full";
    case EDQUOT: return "Disk quota exceeded";
    case EACCES:
    case EPERM: return "Permission denied";
    case EROFS: return "Read-only file system";
    case EIO: return "Device I/O error";
    case EISDIR: return "Is a directory";
    case ENOTDIR: return "Not a directory";
    case ELOOP: return "Too many symbolic links";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EPIPE: return "Device not connected";
    case ENXIO: return "Device not ready";
    case EBUSY:
    case EWOULDBLOCK: return "Device busy";
    default: return std::strerror(error);
  }
}

inline Stop stop_for_errno(int error, const std::string& what = "") {
  std::string message = condition_text(error);
  if (!what.empty()) message += " (" + what + ")";
  return Stop{message, 1};
}

struct State {
  // Services, owned by whoever built the program (main() or the test harness).
  ScreenConsole* console = nullptr;
  PrinterStream* printer = nullptr;
  DataDirectory* data_dir = nullptr;

  ScreenConsole& screen() { return *console; }
};

}  // namespace cardoro
