#include "ui/printer_stream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "state/state.hpp"
#include "ui/terminal_signals.hpp"

namespace cardoro {

FilePrinterSink::~FilePrinterSink() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePrinterSink::open() {
  if (fd_ >= 0) return;
  // A FIFO without a reader (the spooler not started) would block the open for good with the
  // terminal taken; opened without waiting it fails at once as "Device not ready", and writes
  // then wait for the reader as a printer's do. A file made here holds printed names and
  // addresses, so it is its owner's only, as the data files are.
  fd_ = ::openat(directory_fd_, kFileName,
                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd_ < 0) throw stop_for_errno(errno, kFileName);
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    throw stop_for_errno(error, kFileName);
  }
}

void FilePrinterSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A printer that has stopped taking bytes (a spooler that no longer reads) holds the write
    // until a signal cuts it short: after Ctrl-C, SIGTERM or the terminal closing the program ends
    // as it does at a key, instead of writing on.
    if (terminal_signals::stop_signal() != 0) {
      ::close(fd_);
      fd_ = -1;
      terminal_signals::end_if_stopped();
    }
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      throw stop_for_errno(error, kFileName);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void FilePrinterSink::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw stop_for_errno(errno, kFileName);
}

void PrinterStream::open_printer() {
  sink_.open();
  open_ = true;
  column_ = 0;
  width_ = 80;
  held_.clear();
}

void PrinterStream::end_line() {
  held_ += "\r\n";
  column_ = 0;
  line_ended_ = true;
}

void PrinterStream::printer_write(std::string_view text, bool line_end) {
  line_ended_ = false;
  if (static_cast<int>(text.size()) > width_ - column_ && column_ != 0) end_line();
  held_.reserve(held_.size() + text.size() + 4);
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    held_ += ch;
    if (byte == 13) {
      column_ = 0;
    } else if (byte >= 32) {
      if (++column_ >= width_) end_line();
    }
  }
  if (line_end) end_line();
  if (line_ended_) flush_printer();
}

void PrinterStream::flush_printer() {
  if (held_.empty()) return;
  // Taken out first: after a failed write the run stops, and nothing is sent twice.
  const std::string bytes = std::move(held_);
  held_.clear();
  sink_.write(bytes);
}

void PrinterStream::set_printer_width(int width) {
  if (width > 0) width_ = width;
}

void PrinterStream::close_printer() {
  if (!open_) return;
  open_ = false;
  flush_printer();
  sink_.close();
}

}  // namespace cardoro
