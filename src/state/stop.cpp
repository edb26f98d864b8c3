/*
 * Builds the stops that the rest of the program throws. A failed system call gets its words from
 * condition_text and then, like the other stops about a file, goes through naming_a_file, which
 * sets line, kind, errno and file together with exit status 1. A normal end and a closed terminal
 * name no file and carry status 0.
 */
#include "state/stop.hpp"

#include <cstring>

namespace cardoro {

namespace {

Stop naming_a_file(Stop::Kind kind, std::string_view condition, int error, std::string_view file) {
  Stop stop(std::string(condition) + " (" + std::string(file) + ")", 1);
  stop.kind = kind;
  stop.error = error;
  stop.file = std::string(file);
  return stop;
}

}  // namespace

Stop Stop::normal_end() {
  Stop stop("", 0);
  stop.kind = Kind::NormalEnd;
  return stop;
}

// The line says why where standard error is kept (a log), since the terminal itself is gone.
Stop Stop::terminal_closed() {
  Stop stop("The terminal was closed", 0);
  stop.kind = Kind::TerminalClosed;
  return stop;
}

std::string condition_text(int error) {
  switch (error) {
    case ENOENT:
      return "File not found";
    case ENOSPC:
      return "Disk full";
    case EDQUOT:
      return "Disk quota exceeded";
    case EACCES:
    case EPERM:
      return "Permission denied";
    case EROFS:
      return "Read-only file system";
    case EIO:
      return "Device I/O error";
    case EISDIR:
      return "Is a directory";
    case ENOTDIR:
      return "Not a directory";
    case ELOOP:
      return "Too many symbolic links";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EPIPE:
      return "Broken pipe";
    case ENXIO:
      return "Device not ready";
    // A lock that DataDirectory::lock_file could not get before its deadline arrives here as
    // EWOULDBLOCK.
    case EBUSY:
    case EWOULDBLOCK:
      return "Device busy";
    default:
      // A later strerror call may overwrite its buffer; the std::string returned here has already
      // copied the words.
      return std::strerror(error);
  }
}

Stop stop_for_errno(int error, std::string_view file) {
  return naming_a_file(Stop::Kind::FileCondition, condition_text(error), error, file);
}

Stop file_stop(std::string_view condition, std::string_view file) {
  return naming_a_file(Stop::Kind::FileCondition, condition, 0, file);
}

Stop record_number_stop(int slot, std::string_view file) {
  return naming_a_file(Stop::Kind::RecordNumberFault,
                       "Record number " + std::to_string(slot) + " outside 1..100", 0, file);
}

}  // namespace cardoro
