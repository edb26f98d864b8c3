// The channel to the printer, "LPT1:": lines of text with CR LF ends and single control bytes.
#pragma once

#include <string>
#include <string_view>

#include "paper/run_layout.hpp"

namespace cardoro {

// Where the printer's bytes go: the file LPT1.PRN in the data directory in the real program, a
// buffer in the tests.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void open() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // What the run about to be sent is, from its format's questions; a sink that hands the run to
  // a program can tell it. Said before the run's first byte, and forgotten at its close.
  virtual void describe_run(const paper::RunLayout& /*layout*/) {}
};

// "LPT1:" as the file LPT1.PRN, opened for appending because it stands for the printer's paper:
// what one run sent stays in front of the next run's lines. A FIFO or a character device of that
// name (a link to a printer port, a pipe into a spooler) is written the same way.
class FilePrinterSink final : public PrinterSink {
 public:
  // `directory_fd` is the data directory; it stays owned by the caller.
  explicit FilePrinterSink(int directory_fd) : directory_fd_(directory_fd) {}
  ~FilePrinterSink() override;
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;

  void open() override;
  void write(std::string_view bytes) override;
  void close() override;

  static constexpr const char* kFileName = "LPT1.PRN";

 private:
  int directory_fd_;
  int fd_ = -1;
};

class PrinterStream {
 public:
  explicit PrinterStream(PrinterSink& sink) : sink_(sink) {}

  void open_printer();
  // Sends the bytes as they are; a line end is CR LF. The channel ends a line by itself when its
  // column reaches the line width, and starts a text that does not fit on a new line. The printer
  // gets one write for each text that ends a line: bytes that do not (printer codes, a page
  // eject) are held and go with the next line, or at flush_printer.
  void printer_write(std::string_view text, bool line_end = false);
  // Sends what is held: at the run's end, and before the run waits for the person, so that a
  // page ejected before "Insert new page" is out of the printer when they are asked.
  void flush_printer();
  void set_printer_width(int width);
  void close_printer();
  void describe_run(const paper::RunLayout& layout) { sink_.describe_run(layout); }

  bool is_open() const { return open_; }
  int column() const { return column_; }
  int width() const { return width_; }

 private:
  void end_line();

  PrinterSink& sink_;
  std::string held_;
  bool line_ended_ = false;  // by the text being written
  bool open_ = false;
  int column_ = 0;
  int width_ = 80;
};

}  // namespace cardoro
