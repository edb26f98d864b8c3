/*
 * Runs a command line through /bin/sh, waits for it to end and reads back what it printed from two
 * files in a temporary directory. The wrapper run_shell goes through run_command with both streams
 * joined, and shell_quote protects the paths put into the script.
 */
#include "support/shell_run.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "support/harness.hpp"

extern char** environ;

namespace cardoro::testing {

namespace {

// The file's bytes, or nothing when the command never made it.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CommandRun run_command(const std::string& command, const std::string& directory) {
  const TempDir capture;
  const std::string out_path = capture.path() + "/out", err_path = capture.path() + "/err";
  // The redirections apply to the shell itself, so whatever follows in the script inherits them.
  // With files instead of pipes, a long output cannot block the child while waitpid waits.
  std::string script =
      "exec >" + shell_quote(out_path) + " 2>" + shell_quote(err_path) + " </dev/null; ";
  if (!directory.empty()) script += "cd " + shell_quote(directory) + " && ";
  script += command;
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  CommandRun run;
  pid_t pid = 0;
  // A shell that cannot be started gives status -1 and empty texts.
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = read_all(out_path);
  run.err = read_all(err_path);
  return run;
}

ShellResult run_shell(const std::string& command) {
  // The parentheses make 2>&1 cover the whole of a compound command such as "a; b", not just its
  // last part.
  CommandRun run = run_command("( " + command + " ) 2>&1");
  return {run.status, std::move(run.out)};
}

std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (char ch : text) {
    // A single quote cannot stand inside single quotes: close, add an escaped one, reopen. Thus
    // it's becomes 'it'\''s'.
    if (ch == '\'')
      quoted += "'\\''";
    else
      quoted += ch;
  }
  return quoted + "'";
}

}  // namespace cardoro::testing
