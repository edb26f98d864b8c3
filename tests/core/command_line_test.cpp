// The binary's options as a user types them: the set-up of a new or demo names file, and the
// answers and exit statuses of the options that only say something.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/version.hpp"
#include "store/help_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

CapturedRun run_in(const std::string& directory, std::vector<std::string> args) {
  Command command;
  command.args = std::move(args);
  command.directory = directory;
  return run_captured(command);
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(CommandLine, OptionsThatOnlyAnswerEndWithTheirStatus) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_first_line, err_first_line;
  } cases[] = {
      {{"--help"}, 0, "Usage: cardoro [OPTION]", ""},
      {{"--version"}, 0, std::string("cardoro ") + kVersion, ""},
      {{"--bogus"}, 2, "", "cardoro: unknown option --bogus"},
      {{"-h"}, 2, "", "cardoro: unknown option -h"},
      {{"--new", "here"}, 2, "", "cardoro: too many arguments"},
      {{"--version", "--help"}, 2, "", "cardoro: too many arguments"},
      {{"--print-to"}, 2, "", "cardoro: --print-to needs a command"},
      {{"--print-to", ""}, 2, "", "cardoro: --print-to needs a command"},
      {{"--print-to", "lp", "-o"}, 2, "", "cardoro: --print-to needs a command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    TempDir dir;
    const CapturedRun run = run_in(dir.path(), c.args);
    EXPECT_EQ(run.status, ExitStatus::exit_code(c.status));
    EXPECT_EQ(first_line(run.out), c.out_first_line);
    EXPECT_EQ(first_line(run.err), c.err_first_line);
    // A mistake also shows the usage, so that the right form is at hand.
    if (c.status == 2) {
      EXPECT_NE(run.err.find("\nUsage: cardoro [OPTION]\n"), std::string::npos);
    }
  }
}

TEST(CommandLine, NewWritesTheStarterFilesAndNeverOverwritesOne) {
  TempDir dir;
  const std::string at = dir.path() + "/";
  CapturedRun run = run_in(dir.path(), {"--new"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_EQ(read_file(at + "COUNT.ZD0"), "0\r\n");
  EXPECT_EQ(read_file(at + "SETUP.ZD0"), "7,1,0,3,1,40,4,48\r\n");
  const std::string categories = read_file(at + "CATEGORY.ZD0");
  ASSERT_EQ(categories.size(), 450u);
  // Thirty fields of 15 bytes, a code and its description for each category.
  EXPECT_EQ(categories.substr(0, 30), "F              Family         ");
  EXPECT_EQ(read_file(at + "HELP.ZD1"), std::string(builtin_help_file()));
  // An empty names file: the record and index files come with the first save.
  EXPECT_NE(::access((at + "DATA.ZD0").c_str(), F_OK), 0);
  EXPECT_NE(::access((at + "INDEX.ZD0").c_str(), F_OK), 0);

  // A second run puts back what is missing and keeps what is there, changed or not.
  write_file(at + "SETUP.ZD0", "15,0,12,1,5,30,2,16\r\n");
  write_file(at + "COUNT.ZD0", "3\r\n");
  ASSERT_EQ(::unlink((at + "HELP.ZD1").c_str()), 0);
  run = run_in(dir.path(), {"--new"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_EQ(read_file(at + "SETUP.ZD0"), "15,0,12,1,5,30,2,16\r\n");
  EXPECT_EQ(read_file(at + "COUNT.ZD0"), "3\r\n");
  EXPECT_EQ(read_file(at + "CATEGORY.ZD0"), categories);
  EXPECT_EQ(read_file(at + "HELP.ZD1"), std::string(builtin_help_file()));
  EXPECT_NE(run.out.find("SETUP.ZD0 already there: kept as it is\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("HELP.ZD1 written\n"), std::string::npos) << run.out;
}

// The README's run command runs `--demo` every time before it starts the program: the first run
// gives the newcomer a names file to try things on, and every later one leaves it as it is.
TEST(CommandLine, DemoFillsOnlyAnEmptyNamesFileAndKeepsItAfterwards) {
  TempDir dir;
  const std::string at = dir.path() + "/";
  CapturedRun run = run_in(dir.path(), {"--demo"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  const std::string count = read_file(at + "COUNT.ZD0");
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            count.substr(0, count.size() - 2) + " sample records added\n");
  // A few dozen records of every kind, in slots 1, 2, ...: 36-byte index entries, whose first
  // byte is the type.
  const std::string index = read_file(at + "INDEX.ZD0");
  ASSERT_EQ(index.size(), 36 * std::stoul(count));
  EXPECT_GE(std::stoul(count), 24u);
  std::string types;
  for (std::size_t at_entry = 0; at_entry < index.size(); at_entry += 36)
    if (types.find(index[at_entry]) == std::string::npos) types += index[at_entry];
  EXPECT_EQ(types.size(), 3u) << types;
  for (char type : {'p', 'b', 'n'}) EXPECT_NE(types.find(type), std::string::npos) << type;

  const std::vector<std::string> names = {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0",
                                          "HELP.ZD1",  "DATA.ZD0",  "INDEX.ZD0"};
  std::vector<std::string> before;
  for (const std::string& name : names) before.push_back(read_file(at + name));
  run = run_in(dir.path(), {"--demo"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_NE(run.out.find("no sample records added"), std::string::npos) << run.out;
  for (std::size_t k = 0; k < names.size(); ++k)
    EXPECT_EQ(read_file(at + names[k]), before[k]) << names[k];
}

// A names file whose count is lost still holds its records: a new count of 0 would let the next
// saved records overwrite them, so neither set-up writes anything there.
TEST(CommandLine, NewAndDemoRefuseANewCountBesideRecords) {
  for (const char* option : {"--new", "--demo"}) {
    for (const char* record_file : {"INDEX.ZD0", "DATA.ZD0"}) {
      SCOPED_TRACE(std::string(option) + " beside " + record_file);
      TempDir dir;
      const std::string at = dir.path() + "/";
      write_file(at + record_file, std::string(36, 'x'));
      const CapturedRun run = run_in(dir.path(), {option});
      EXPECT_EQ(run.status, ExitStatus::exit_code(1));
      EXPECT_EQ(run.err, std::string("cardoro: COUNT.ZD0 is missing, but ") + record_file +
                             " holds records: a new count of 0 would let new records overwrite "
                             "them. Nothing was written\n");
      EXPECT_EQ(read_file(at + record_file), std::string(36, 'x'));
      for (const char* name : {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0", "HELP.ZD1"})
        EXPECT_NE(::access((at + name).c_str(), F_OK), 0) << name;
    }
  }
}

}  // namespace
}  // namespace cardoro::testing
