// "LPT1:" as a pipe into a command (cardoro --print-to COMMAND): each print run is one run of
// `/bin/sh -c COMMAND`, fed the run's bytes as they are sent, with the run's layout in its
// environment. It is a printer that stays switched on: the codes of a Setup Printer run are no
// job of their own but stay in force, sent at the start of every later run, until a run resets
// the printer (ESC @).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

#include "ui/command_environment.hpp"
#include "ui/printer_stream.hpp"

namespace cardoro {

class CommandPrinterSink final : public PrinterSink {
 public:
  // `directory_fd` is the data directory, where the command's log is kept; it stays owned by the
  // caller. The command finds the program at `program_path` in $CARDORO.
  CommandPrinterSink(int directory_fd, std::string command,
                     std::string program_path = running_program_path())
      : directory_fd_(directory_fd),
        command_(std::move(command)),
        program_path_(std::move(program_path)) {}
  // A command still running (the program ends in the middle of a run) is ended and reaped: the
  // half-sent run must not print.
  ~CommandPrinterSink() override;
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;

  // Opens the log. The command starts with the run's first bytes, when the run has described
  // itself; one that cannot be started stops with the "Device not ready" line.
  void open() override;
  // A command that has stopped reading (ended, or closed its input) stops with the line.
  void write(std::string_view bytes) override;
  // Ends the command's input and waits for it; a failure status or a signal stops with the line.
  void close() override;
  void describe_run(const paper::RunLayout& layout) override { layout_ = layout; }

  // The Setup Printer codes in force, sent ahead of the next run.
  const std::string& codes_in_force() const { return codes_in_force_; }

  // The command's standard output and error, appended, in the data directory.
  static constexpr const char* kLogName = "PRINTER.LOG";

 private:
  // How the command ended, as the line names it when its log has nothing to say.
  struct Ending {
    bool ran = false;  // false: the command never started
    int status = 0;    // waitpid's status
  };
  Ending wait_for_child();
  void end_child();
  [[noreturn]] void stop_with(std::string_view why);
  [[noreturn]] void stop_after(const Ending& ending, std::string_view when_it_succeeded);
  std::string first_log_line() const;
  void start_command();
  void send(std::string_view bytes);
  bool setup_run() const { return layout_.format == paper::RunFormat::SetupPrinter; }

  int directory_fd_;
  std::string command_;
  std::string program_path_;
  int pipe_fd_ = -1;
  int log_fd_ = -1;
  off_t log_start_ = 0;
  pid_t child_ = -1;
  bool opened_ = false;
  paper::RunLayout layout_;
  std::string codes_in_force_;
  // An ESC @ in the run (the last byte sent may be its ESC).
  bool run_resets_ = false;
  bool after_escape_ = false;
};

}  // namespace cardoro
