// Runs shell commands and keeps what they say, for the tests and benchmarks that use the
// system's tools (poppler, CUPS, enscript, vCard readers, vdirsyncer).
#pragma once

#include <string>
#include <string_view>

namespace cardoro::testing {

// A command's exit status (-1 when it did not exit) and what it wrote to its standard output and
// error.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// Runs a shell command with its standard input empty; `directory` is its working directory when
// given.
CommandRun run_command(const std::string& command, const std::string& directory = "");

// The same with its standard output and error as one text.
struct ShellResult {
  int status = -1;
  std::string output;
};
ShellResult run_shell(const std::string& command);

// The text as one word of the shell, in single quotes.
std::string shell_quote(std::string_view text);

}  // namespace cardoro::testing
