// The configuration file: how its lines are read, where it is looked for, what it fills in of a
// command line and in what order beside -d and CARDORO_DIR, and what the real binary does with
// each kind of file, good or bad.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.hpp"
#include "core/configuration.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

std::string settings_text(const Configuration& c) {
  return "dir=" + c.dir + " print-to=" + c.print_to + " paper=" + c.paper + " sync=" + c.sync +
         (c.sync_notecards ? " sync-notecards" : "");
}

TEST(Configuration, ReadsKeyEqualsValueLinesAndSaysTheFirstBadOne) {
  const struct {
    std::string text;
    std::string settings;  // when it is read
    std::string problem;   // when it is not
  } cases[] = {
      {"", "dir= print-to= paper= sync=", ""},
      {"dir = /home/ann/names\n", "dir=/home/ann/names print-to= paper= sync=", ""},
      {"print-to = lp -o raw\n", "dir= print-to=lp -o raw paper= sync=", ""},
      {"paper = a4\n", "dir= print-to= paper=a4 sync=", ""},
      {"paper=letter", "dir= print-to= paper=letter sync=", ""},
      {"sync = ~/.contacts/cardoro\n", "dir= print-to= paper= sync=/home/ann/.contacts/cardoro",
       ""},
      // Blanks around the key and the value do not count, a CR at a line's end neither.
      {" \tdir\t=   ~/names  \r\n", "dir=/home/ann/names print-to= paper= sync=", ""},
      {"dir = ~\n", "dir=/home/ann print-to= paper= sync=", ""},
      // The value runs to the end of the line: a print command keeps its = and #.
      {"print-to = A=1 lp -o raw # to the desk\n",
       "dir= print-to=A=1 lp -o raw # to the desk paper= sync=", ""},
      {"# mine\n\n   # indented\n\npaper = a4\n", "dir= print-to= paper=a4 sync=", ""},
      {"paper = a4\npaper = letter\n", "dir= print-to= paper=letter sync=", ""},
      {"sync-notecards = yes\n", "dir= print-to= paper= sync= sync-notecards", ""},
      {"sync-notecards = yes\nsync-notecards = no\n", "dir= print-to= paper= sync=", ""},
      // Each kind of bad line, by its number.
      {"# colours\ncolour = blue\n", "", "2: unknown key 'colour'"},
      {"Dir = /x\n", "", "1: unknown key 'Dir'"},
      {"paper a4\n", "", "1: expected 'key = value', not 'paper a4'"},
      {"= a4\n", "", "1: expected 'key = value', not '= a4'"},
      {"\n\ndir =  \n", "", "3: 'dir' has no value"},
      {"print-to =\n", "", "1: 'print-to' has no value"},
      {"paper = A4\n", "", "1: 'paper' must be letter or a4, not 'A4'"},
      {"sync-notecards = true\n", "", "1: 'sync-notecards' must be yes or no, not 'true'"},
      {"dir = names\n", "", "1: 'dir' must be an absolute path or begin with ~/, not 'names'"},
      {"sync = ~ann/cards\n", "",
       "1: 'sync' must be an absolute path or begin with ~/, not '~ann/cards'"},
      {"paper = a4\nbad\npaper = b5\n", "", "2: expected 'key = value', not 'bad'"},
      // A byte that would cut a path short, or reach the terminal in the fault's line.
      {std::string("dir = /home/ann/names\0/x\n", 25), "", "1: a control character (0x00)"},
      {"print-to = lp \x1b[2J\n", "", "1: a control character (0x1b)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedConfiguration parsed = parse_configuration(c.text, "/home/ann");
    EXPECT_EQ(parsed.problem, c.problem);
    if (c.problem.empty()) {
      EXPECT_EQ(settings_text(parsed.settings), c.settings);
    }
  }
  EXPECT_EQ(parse_configuration("dir = ~/names\n", "").problem,
            "1: ~ in 'dir' needs HOME to be set");
}

TEST(Configuration, IsLookedForUnderXdgConfigHomeElseUnderHome) {
  EXPECT_EQ(default_configuration_path("/x/conf", "/home/ann"), "/x/conf/cardoro/config");
  // An empty or relative XDG_CONFIG_HOME is passed over.
  EXPECT_EQ(default_configuration_path("", "/home/ann"), "/home/ann/.config/cardoro/config");
  EXPECT_EQ(default_configuration_path("conf", "/home/ann"), "/home/ann/.config/cardoro/config");
  EXPECT_EQ(default_configuration_path(nullptr, "/home/ann"), "/home/ann/.config/cardoro/config");
  EXPECT_EQ(default_configuration_path(nullptr, ""), "");
  EXPECT_EQ(default_configuration_path(nullptr, nullptr), "");
}

// The command line first, then CARDORO_DIR for the directory, then the file, then the defaults.
TEST(Configuration, FillsInOnlyWhatTheCommandLineLeavesOpen) {
  const Configuration file = {
      .dir = "/file/names", .print_to = "lp -d desk", .paper = "a4", .sync = "/file/cards"};
  Configuration notes = file;
  notes.sync_notecards = true;
  const struct {
    std::vector<std::string_view> args;
    std::string cardoro_dir;
    Configuration settings;
    std::string command, value, directory, modifiers, problem;
  } cases[] = {
      {{"--export", "csv"}, "", {}, "--export", "csv", ".", "", ""},
      {{"--export", "csv"}, "", file, "--export", "csv", "/file/names", "", ""},
      {{"--export", "csv"}, "/env/names", file, "--export", "csv", "/env/names", "", ""},
      {{"-d", "here", "--export", "csv"}, "/env/names", file, "--export", "csv", "here", "", ""},
      {{"--dir=here"}, "", file, "--print-to", "lp -d desk", "here", "", ""},
      // The screen program's print runs go into the file's command, unless --print-to says.
      {{}, "", file, "--print-to", "lp -d desk", "/file/names", "", ""},
      {{}, "", {}, "", "", ".", "", ""},
      {{"--print-to", "cat"}, "", file, "--print-to", "cat", "/file/names", "", ""},
      {{"--render-pdf"}, "", file, "--render-pdf", "", ".", "--paper a4", ""},
      {{"--render-pdf", "--paper", "letter"},
       "",
       file,
       "--render-pdf",
       "",
       ".",
       "--paper letter",
       ""},
      {{"--render-pdf", "-o", "x.pdf"},
       "/env/names",
       file,
       "--render-pdf",
       "",
       ".",
       "-o x.pdf --paper a4",
       ""},
      {{"--sync"}, "", file, "--sync", "/file/cards", "/file/names", "", ""},
      // sync-notecards = yes is --with-notecards for the two commands that take it.
      {{"--sync"}, "", notes, "--sync", "/file/cards", "/file/names", "--with-notecards ", ""},
      {{"--sync-export", "x", "--with-notecards"},
       "",
       notes,
       "--sync-export",
       "x",
       "/file/names",
       "--with-notecards ",
       ""},
      {{"--sync-import", "x"}, "", notes, "--sync-import", "x", "/file/names", "", ""},
      {{"--export", "vcard"}, "", notes, "--export", "vcard", "/file/names", "", ""},
      {{"--sync", "mine"}, "", file, "--sync", "mine", "/file/names", "", ""},
      {{"--sync=mine"}, "", file, "--sync", "mine", "/file/names", "", ""},
      {{"--sync", "-d", "here"}, "", file, "--sync", "/file/cards", "here", "", ""},
      {{"--sync"}, "", {}, "", "", "", "", "--sync needs the name of a folder"},
      {{"--sync", "-d", "here"},
       "",
       {"/file/names", "", "", ""},
       "",
       "",
       "",
       "",
       "--sync needs the name of a folder"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string_view arg : c.args) shown += "[" + std::string(arg) + "]";
    SCOPED_TRACE(shown + " CARDORO_DIR=" + c.cardoro_dir + " " + settings_text(c.settings));
    CommandLine line = parse_command_line(c.args);
    ASSERT_EQ(line.problem, "");
    complete_command_line(line, c.cardoro_dir, c.settings);
    EXPECT_EQ(line.problem, c.problem);
    if (!c.problem.empty()) continue;
    EXPECT_EQ(line.command ? std::string(line.command->name) : "", c.command);
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.directory, c.directory);
    std::string modifiers;
    for (const auto& [row, value] : line.modifiers)
      modifiers += (modifiers.empty() ? "" : " ") + std::string(row->name) + " " + value;
    EXPECT_EQ(modifiers, c.modifiers);
  }
}

// A home with its configuration file, and four names files that each hold one person, so that
// `--query ''` shows whose names file was opened.
class ConfiguredHome {
 public:
  ConfiguredHome() {
    for (const char* place : {"cwd", "file", "env", "option", ".config", ".config/cardoro"})
      EXPECT_EQ(::mkdir((at(place)).c_str(), 0700), 0) << place;
    for (const char* place : {"cwd", "file", "env", "option"})
      install_names_file(at(place), {record("p", place, "Pat", "", "")});
  }
  std::string at(const std::string& name) const { return home_.path() + "/" + name; }
  std::string config() const { return at(".config/cardoro/config"); }
  void configure(const std::string& text) const { write_file(config(), text); }

  // The binary in cwd with HOME here and these further variables.
  CapturedRun run(std::vector<std::string> args, std::vector<std::string> environment = {}) const {
    Command command;
    command.args = std::move(args);
    command.directory = at("cwd");
    command.environment = {"HOME=" + home_.path(), "PATH=/usr/bin:/bin"};
    command.environment.insert(command.environment.end(), environment.begin(), environment.end());
    return run_captured(command);
  }
  // Whose names file `--query ''` read.
  std::string opened(std::vector<std::string> args = {},
                     std::vector<std::string> environment = {}) const {
    args.insert(args.end(), {"--query", ""});
    const CapturedRun result = run(args, environment);
    EXPECT_EQ(result.err, "");
    return result.out.substr(0, result.out.find('\t'));
  }

 private:
  TempDir home_;
};

TEST(ConfigurationFile, TheNamesDirectoryComesFromTheOptionThenTheVariableThenTheFile) {
  ConfiguredHome home;
  EXPECT_EQ(home.opened(), "Pat cwd");
  home.configure("dir = ~/file\n");
  EXPECT_EQ(home.opened(), "Pat file");
  EXPECT_EQ(home.opened({}, {"CARDORO_DIR="}), "Pat file");
  EXPECT_EQ(home.opened({}, {"CARDORO_DIR=" + home.at("env")}), "Pat env");
  EXPECT_EQ(home.opened({"-d", "../option"}, {"CARDORO_DIR=" + home.at("env")}), "Pat option");
  // XDG_CONFIG_HOME, when set, is where the file is.
  ASSERT_EQ(::mkdir(home.at("xdg").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(home.at("xdg/cardoro").c_str(), 0700), 0);
  write_file(home.at("xdg/cardoro/config"), "dir = " + home.at("env") + "\n");
  EXPECT_EQ(home.opened({}, {"XDG_CONFIG_HOME=" + home.at("xdg")}), "Pat env");
  // --config names another file.
  write_file(home.at("other"), "dir = ~/option\n");
  EXPECT_EQ(home.opened({"--config", home.at("other")}), "Pat option");
  EXPECT_EQ(home.opened({"--config=/dev/null"}), "Pat cwd");
}

TEST(ConfigurationFile, PaperAndSyncFolderComeFromTheFileUnlessTheOptionSays) {
  ConfiguredHome home;
  write_file(home.at("cwd/card"), "");
  write_file(home.at("cwd/named"), "");
  write_file(home.at("cwd/LPT1.PRN"), "Name\r\n");
  const auto media_box = [&](std::vector<std::string> args) {
    const CapturedRun run = home.run(args);
    const auto at = run.out.find("/MediaBox [ 0 0 ");
    return at == std::string::npos ? run.err : run.out.substr(at + 16, 3);
  };
  EXPECT_EQ(media_box({"--render-pdf", "LPT1.PRN"}), "612");
  home.configure("paper = a4\n");
  EXPECT_EQ(media_box({"--render-pdf", "LPT1.PRN"}), "595");
  EXPECT_EQ(media_box({"--render-pdf", "LPT1.PRN", "--paper=letter"}), "612");

  // The folder's refusal names the folder the round would have used, vdirsyncer keeping both
  // folders as collections of ~/cwd.
  ASSERT_EQ(::mkdir(home.at(".config/vdirsyncer").c_str(), 0700), 0);
  write_file(home.at(".config/vdirsyncer/config"),
             "[pair names]\na = \"local\"\nb = \"server\"\ncollections = [\"from a\"]\n"
             "[storage local]\ntype = \"filesystem\"\npath = \"~/cwd\"\n");
  home.configure("dir = ~/file\nsync = ~/cwd/card\n");
  CapturedRun run = home.run({"--sync"});
  EXPECT_EQ(run.status, ExitStatus::exit_code(1));
  EXPECT_EQ(run.err, "cardoro: Not a directory (" + home.at("cwd/card") + ")\n");
  run = home.run({"--sync", "named"});
  EXPECT_EQ(run.err, "cardoro: Not a directory (named)\n");
}

TEST(ConfigurationFile, AnyFaultIsOneLineNamingTheFileAndStatusTwo) {
  ConfiguredHome home;
  const std::string config = home.config();
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"paper = a4\ncolour = blue\n", config + ":2: unknown key 'colour'"},
      {"dir ~/names\n", config + ":1: expected 'key = value', not 'dir ~/names'"},
      {"# paper\npaper =\n", config + ":2: 'paper' has no value"},
      {"paper = b5\n", config + ":1: 'paper' must be letter or a4, not 'b5'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    home.configure(c.text);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--export", "vcard"}, {"--render-pdf"}}) {
      const CapturedRun run = home.run(args);
      EXPECT_EQ(run.status, ExitStatus::exit_code(2));
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "cardoro: " + c.line + "\n");
    }
    // What takes nothing from the file answers as ever.
    EXPECT_EQ(home.run({"--version"}).status, ExitStatus::exit_code(0));
  }

  // The file that cannot be read, and the named file that is not there.
  ASSERT_EQ(::unlink(config.c_str()), 0);
  ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
  EXPECT_EQ(home.run({"--export", "vcard"}).err, "cardoro: " + config + ": Is a directory\n");
  ASSERT_EQ(::rmdir(config.c_str()), 0);
  EXPECT_EQ(home.opened(), "Pat cwd");  // a missing file is no fault
  const CapturedRun named = home.run({"--config", home.at("absent"), "--export", "vcard"});
  EXPECT_EQ(named.status, ExitStatus::exit_code(2));
  EXPECT_EQ(named.err, "cardoro: " + home.at("absent") + ": File not found\n");
  // A file with no end is not read on for ever.
  const CapturedRun endless = home.run({"--config", "/dev/zero", "--export", "vcard"});
  EXPECT_EQ(endless.status, ExitStatus::exit_code(2));
  EXPECT_EQ(endless.err, "cardoro: /dev/zero: File too large\n");
  if (::geteuid() != 0) {
    home.configure("paper = a4\n");
    ASSERT_EQ(::chmod(config.c_str(), 0), 0);
    EXPECT_EQ(home.run({"--export", "vcard"}).err, "cardoro: " + config + ": Permission denied\n");
  }
}

TEST(ConfigurationFile, ADirectoryThatIsNotThereStopsNamingIt) {
  ConfiguredHome home;
  home.configure("dir = ~/gone\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--export", "vcard"}, {"--new"}}) {
    const CapturedRun run = home.run(args);
    EXPECT_EQ(run.status, ExitStatus::exit_code(1));
    EXPECT_EQ(run.err, "cardoro: File not found (" + home.at("gone") + ")\n");
  }
  // A names directory without a names file: the hint begins it there.
  ASSERT_EQ(::mkdir(home.at("gone").c_str(), 0700), 0);
  EXPECT_EQ(home.run({"--export", "vcard"}).err,
            "cardoro: File not found (CATEGORY.ZD0)\nTo start a new names file in " +
                home.at("gone") + ", run: cardoro -d " + home.at("gone") + " --new\n");
}

TEST(ConfigurationFile, NewInAHomeWithoutOneSaysHowToMakeTheDirectoryTheDefault) {
  ConfiguredHome home;
  ASSERT_EQ(::mkdir(home.at("mine").c_str(), 0700), 0);
  CapturedRun run = home.run({"-d", "../mine", "--new"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            "To open this names file from anywhere, put \"dir = " + home.at("mine") +
                "\" in ~/.config/cardoro/config.\n");
  // With a configuration there, nothing more is said.
  home.configure("paper = a4\n");
  run = home.run({"-d", "../mine", "--new"});
  EXPECT_EQ(run.out.find("To open"), std::string::npos) << run.out;
}

// Another program on a names file named by -d or by the file: the directory is named.
TEST(ConfigurationFile, TheLockMessageNamesTheDirectoryGiven) {
  ConfiguredHome home;
  const int held = ::open(home.at("option").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(home.run({"-d", "../option", "--new"}).err,
            "cardoro: Another Cardoro is already using the names file in ../option\n");
  home.configure("dir = ~/option\n");
  EXPECT_EQ(
      home.run({"--new"}).err,
      "cardoro: Another Cardoro is already using the names file in " + home.at("option") + "\n");
  ::close(held);
}

}  // namespace
}  // namespace cardoro::testing
