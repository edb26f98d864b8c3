// The binary's options as a user types them: how the command line is read, the set-up of a new or
// demo names file, the answers and exit statuses of the options that only say something, the
// names file of another directory, and the shell's completion of the options.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.hpp"
#include "core/render_pdf.hpp"
#include "core/version.hpp"
#include "store/help_file.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

// Takes the arguments already split, so a directory such as "it's here" needs no quoting. Tests
// use this for plain runs and turn to shell_in when the command line itself has a pipe, a
// redirection or shell quoting.
CapturedRun run_in(const std::string& directory, std::vector<std::string> args) {
  Command command;
  command.args = std::move(args);
  command.directory = directory;
  return run_captured(command);
}

// The line end is dropped. When there is none, find gives npos and substr returns the whole text,
// so empty output compares as "".
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The status is the shell's exit code, or -1 when the shell did not exit normally. For a pipeline
// that code comes from its last command.
struct ShellRun {
  int status = -1;
  std::string out, err;
};

// A shell command line in `directory`, for what needs a pipe or a redirection; `cardoro` in it is
// the binary under test.
ShellRun shell_in(const std::string& directory, const std::string& command) {
  // The captured output goes to a directory of its own, so that a listing of `directory` shows
  // only what the commands made there. It is removed on return, after both files have been read
  // into the result.
  const TempDir outputs;
  const std::string out = outputs.path() + "/out", err = outputs.path() + "/err";
  // The shell function stands for the binary by its path, and "$@" hands on each argument unsplit.
  // The parentheses make the two redirections cover a whole pipeline, while a redirection inside
  // `command` still wins for its own part. `directory` is put between single quotes and so must
  // contain none; names with an apostrophe belong in `command`, quoted there.
  const std::string full = "cd '" + directory + "' && cardoro() { '" + CARDORO_BINARY +
                           "' \"$@\"; } && ( " + command + " ) >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(full.c_str());
  // std::system returns a wait status, not an exit code: on Linux an exit with 1 arrives as 256,
  // and WEXITSTATUS turns it back into 1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(out), read_file(err)};
}

// An empty word still gets its separator once something stands before it: "--laser", "",
// "--offset" becomes "--laser  --offset" with two spaces. The expected modifiers in the table
// below depend on that.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

TEST(CommandLine, ParsesEachFormOfTheOptions) {
  const struct {
    std::vector<std::string_view> args;
    std::string command, value, directory, modifiers, operands, problem;
  } cases[] = {
      {{}, "", "", ".", "", "", ""},
      {{"-h"}, "--help", "", ".", "", "", ""},
      {{"-V"}, "--version", "", ".", "", "", ""},
      {{"--export", "csv"}, "--export", "csv", ".", "", "", ""},
      {{"--export=vcard"}, "--export", "vcard", ".", "", "", ""},
      {{"--import", "-"}, "--import", "-", ".", "", "", ""},
      {{"--import=a=b.vcf"}, "--import", "a=b.vcf", ".", "", "", ""},
      {{"--print-to", "lp -o raw"}, "--print-to", "lp -o raw", ".", "", "", ""},
      // A value is the next argument, whatever it looks like.
      {{"--print-to", "--help"}, "--print-to", "--help", ".", "", "", ""},
      {{"-d", "names", "--new"}, "--new", "", "names", "", "", ""},
      {{"--demo", "--dir=my names"}, "--demo", "", "my names", "", "", ""},
      {{"--dir", "names"}, "", "", "names", "", "", ""},
      {{"-d", "a", "-d", "b", "--export", "csv"}, "--export", "csv", "b", "", "", ""},
      {{"--render-pdf", "LPT1.PRN", "-o", "-", "--paper=a4", "--laser", "--offset", "0.1,0"},
       "--render-pdf",
       "",
       ".",
       "-o - --paper a4 --laser  --offset 0.1,0",
       "LPT1.PRN",
       ""},
      {{"--render-pdf", "-"}, "--render-pdf", "", ".", "", "-", ""},
      {{"--render-pdf", "--", "-odd.prn"}, "--render-pdf", "", ".", "", "-odd.prn", ""},
      // A long option shortened to a unique beginning, letters grouped, a letter's value
      // attached.
      {{"--exp", "vcard"}, "--export", "vcard", ".", "", "", ""},
      {{"--ver"}, "--version", "", ".", "", "", ""},
      {{"--sync-e=cards"}, "--sync-export", "cards", ".", "", "", ""},
      {{"--render", "--pap", "a4", "--las"},
       "--render-pdf",
       "",
       ".",
       "--paper a4 --laser ",
       "",
       ""},
      {{"--sync"}, "--sync", "", ".", "", "", ""},
      {{"-ddemo", "--new"}, "--new", "", "demo", "", "", ""},
      {{"--render-pdf", "-oout.pdf"}, "--render-pdf", "", ".", "-o out.pdf", "", ""},
      {{"--query", ""}, "--query", "", ".", "", "", ""},
      {{"--query="}, "--query", "", ".", "", "", ""},
      // --help, and then --version, as an option anywhere answers, whatever else is there.
      {{"-hV"}, "--help", "", ".", "", "", ""},
      {{"-Vh"}, "--help", "", ".", "", "", ""},
      {{"--version", "--help"}, "--help", "", ".", "", "", ""},
      {{"--export", "vcard", "--version"}, "--version", "", ".", "", "", ""},
      {{"-d", "x", "--version"}, "--version", "", ".", "", "", ""},
      {{"--bogus", "--he"}, "--help", "", ".", "", "", ""},
      {{"--new", "here", "-V"}, "--version", "", ".", "", "", ""},
      // ... but not as another option's value.
      {{"--import", "--help"}, "--import", "--help", ".", "", "", ""},
      // Refused, with the line that says why.
      {{"--bogus"}, "", "", ".", "", "", "unknown option --bogus"},
      {{"--bogus=1"}, "", "", ".", "", "", "unknown option --bogus"},
      {{"-x"}, "", "", ".", "", "", "unknown option -x"},
      {{"-dx", "-qV"}, "", "", ".", "", "", "unknown option -q"},
      {{"--s", "cards"},
       "",
       "",
       ".",
       "",
       "",
       "ambiguous option --s: it may be --sync, --sync-export or --sync-import"},
      {{"--p", "lp"}, "", "", ".", "", "", "ambiguous option --p: it may be --print-to or --paper"},
      {{"--ne=1"}, "", "", ".", "", "", "--new takes no value"},
      {{"--query"}, "", "", ".", "", "", "--query needs the text to search for"},
      {{"--sync-export="}, "", "", ".", "", "", "--sync-export needs the name of a folder"},
      {{"--config"}, "", "", ".", "", "", "--config needs the name of a file"},
      {{"--export"}, "", "", ".", "", "", "--export needs vcard or csv"},
      {{"--export=pdf"}, "", "", ".", "", "", "--export needs vcard or csv"},
      {{"--import"}, "", "", ".", "", "", "--import needs the name of a file"},
      {{"--import="}, "", "", ".", "", "", "--import needs the name of a file"},
      {{"--print-to", ""}, "", "", ".", "", "", "--print-to needs a command"},
      {{"--dir"}, "", "", ".", "", "", "--dir needs the name of a directory"},
      {{"-d", "", "--new"}, "", "", ".", "", "", "--dir needs the name of a directory"},
      {{"--new=1"}, "", "", ".", "", "", "--new takes no value"},
      {{"--new", "here"}, "", "", ".", "", "", "too many arguments"},
      {{"here"}, "", "", ".", "", "", "too many arguments"},
      {{"--export", "csv", "--import", "a"}, "", "", ".", "", "", "too many arguments"},
      {{"--import", "a", "b"}, "", "", ".", "", "", "too many arguments"},
      {{"-o", "x.pdf"}, "", "", ".", "", "", "-o goes only with --render-pdf"},
      {{"--new", "--laser"}, "", "", ".", "", "", "--laser goes only with --render-pdf"},
      // One modifier for two commands: both take it, and the export of --sync gets it.
      {{"--with-notecards", "--sync"}, "--sync", "", ".", "--with-notecards ", "", ""},
      {{"--sync-export", "cards", "--with"},
       "--sync-export",
       "cards",
       ".",
       "--with-notecards ",
       "",
       ""},
      {{"--sync-import", "cards", "--with-notecards"},
       "",
       "",
       ".",
       "",
       "",
       "--with-notecards goes only with --sync or --sync-export"},
      {{"--paper", "b5", "--render-pdf"}, "", "", ".", "", "", "--paper needs letter or a4"},
      {{"--render-pdf", "-d", "x"}, "", "", ".", "", "", "--dir does not go with --render-pdf"},
      {{"--keytest", "--dir=x"}, "", "", ".", "", "", "--dir does not go with --keytest"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string_view arg : c.args) shown += "[" + std::string(arg) + "]";
    SCOPED_TRACE(shown);
    const CommandLine line = parse_command_line(c.args);
    EXPECT_EQ(line.problem, c.problem);
    if (!c.problem.empty()) continue;
    EXPECT_EQ(line.command ? std::string(line.command->name) : "", c.command);
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.directory, c.directory);
    std::vector<std::string> modifiers;
    for (const auto& [row, value] : line.modifiers) {
      modifiers.emplace_back(row->name);
      modifiers.push_back(value);
    }
    EXPECT_EQ(joined(modifiers), c.modifiers);
    EXPECT_EQ(joined(line.operands), c.operands);
  }
}

TEST(CommandLine, OptionsThatOnlyAnswerEndWithTheirStatus) {
  const std::string version = std::string("cardoro ") + kVersion + "\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_first_line;
  } answers[] = {
      {{"--help"}, 0, "Usage: cardoro [-d DIR] [OPTION]"},
      {{"-h"}, 0, "Usage: cardoro [-d DIR] [OPTION]"},
      {{"--version"}, 0, version.substr(0, version.size() - 1)},
      {{"-V"}, 0, version.substr(0, version.size() - 1)},
      {{"--help", "--version"}, 0, "Usage: cardoro [-d DIR] [OPTION]"},
      {{"--export", "vcard", "--version"}, 0, version.substr(0, version.size() - 1)},
      {{"--bogus", "-h"}, 0, "Usage: cardoro [-d DIR] [OPTION]"},
  };
  for (const auto& c : answers) {
    SCOPED_TRACE(c.args.front());
    TempDir dir;
    const CapturedRun run = run_in(dir.path(), c.args);
    EXPECT_EQ(run.status, ExitStatus::exit_code(c.status));
    EXPECT_EQ(first_line(run.out), c.out_first_line);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(run_in(TempDir().path(), {"-V"}).out, version);
  // An answer that cannot be written is not a success.
  for (const char* option : {"--help", "--version"}) {
    const ShellRun full =
        shell_in(TempDir().path(), std::string("cardoro ") + option + " >/dev/full");
    EXPECT_EQ(full.status, 1) << option;
    EXPECT_EQ(full.err, std::string("cardoro: cannot write the ") + (option + 2) + ": Disk full\n");
  }

  // A mistake is one line, then the hint: no usage to scroll past, nothing on standard output.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } mistakes[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--new", "here"}, "too many arguments"},
      {{"--print-to"}, "--print-to needs a command"},
      {{"--print-to", "lp", "-o"}, "-o needs the name of the PDF file"},
      {{"--export=pdf"}, "--export needs vcard or csv"},
      {{"-d", "x", "--keytest"}, "--dir does not go with --keytest"},
      {{"--s", "x"}, "ambiguous option --s: it may be --sync, --sync-export or --sync-import"},
      {{"--render-pdf", "a.prn", "b.prn"}, "--render-pdf reads one file"},
      {{"--render-pdf", "--offset=1"}, "--offset needs X,Y in inches, such as 0.1,-0.05"},
  };
  for (const auto& c : mistakes) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    TempDir dir;
    const CapturedRun run = run_in(dir.path(), c.args);
    EXPECT_EQ(run.status, ExitStatus::exit_code(2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cardoro: " + c.line + "\nTry 'cardoro --help'.\n");
  }
}

// What --render-pdf will draw, as one line: the file, the PDF, and each setting away from the
// default.
std::string described(const RenderPdfRequest& request) {
  std::string text = "in=" + request.input + " out=" + request.output;
  if (request.setup.paper == paper::PaperSize::A4) text += " a4";
  if (request.setup.laser) text += " laser";
  if (request.setup.offset_x != 0 || request.setup.offset_y != 0) {
    char offset[64];
    std::snprintf(offset, sizeof offset, " offset=%g,%g", request.setup.offset_x,
                  request.setup.offset_y);
    text += offset;
  }
  if (!request.labels.empty()) text += " labels=" + request.labels;
  if (request.booklet) text += " booklet";
  if (request.setup.booklet) text += " centred";
  return text;
}

// The request as the user's arguments make it, or the first line that refuses them, whether the
// option parsing or the request finds the fault.
std::string render_pdf_outcome(std::vector<std::string_view> args) {
  args.insert(args.begin(), "--render-pdf");
  const CommandLine line = parse_command_line(args);
  if (!line.problem.empty()) return line.problem;
  const RenderPdfRequest request = render_pdf_request(line);
  return request.problem.empty() ? described(request) : request.problem;
}

TEST(CommandLine, RenderPdfOptionsGoIntoItsRequestOrSayWhatTheyNeed) {
  // The request is made by calling each modifier's setter, so every one of --render-pdf's has
  // one, and no other command's does.
  for (const OptionRow& row : option_table()) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.sets != nullptr,
              row.kind == OptionRow::Kind::Modifier && row.modifies == "--render-pdf");
  }
  const std::string offset = "--offset needs X,Y in inches, such as 0.1,-0.05";
  const struct {
    std::vector<std::string_view> args;  // after --render-pdf
    std::string outcome;
  } cases[] = {
      {{}, "in= out="},
      {{"LPT1.PRN", "-o", "print.pdf"}, "in=LPT1.PRN out=print.pdf"},
      {{"-", "-o", "-"}, "in=- out=-"},
      {{"-oa.pdf", "-o", "b.pdf"}, "in= out=b.pdf"},
      {{"--paper", "a4", "--paper=letter"}, "in= out="},
      {{"--pap=a4", "--las"}, "in= out= a4 laser"},
      {{"--offset", "0.1,-0.05"}, "in= out= offset=0.1,-0.05"},
      {{"--offset=-99.5,1e-2"}, "in= out= offset=-99.5,0.01"},
      {{"--labels", "L7160"}, "in= out= labels=L7160"},
      {{"--labels", "list"}, "in= out= labels=list"},
      // A book for a duplex printer is centred on its sheets as well.
      {{"--booklet"}, "in= out= booklet centred"},
      // A value is the next argument whatever it looks like; after -- every word is a file.
      {{"-o", "--laser"}, "in= out=--laser"},
      {{"--", "-odd.prn"}, "in=-odd.prn out="},
      {{"--", "--laser"}, "in=--laser out="},
      {{"--", "-o", "x.pdf"}, "--render-pdf reads one file"},
      // Refused, with the line that says why.
      {{"a.prn", "b.prn"}, "--render-pdf reads one file"},
      {{"--offset", "1", "a.prn", "b.prn"}, offset},
      {{"--offset"}, offset},
      {{"--offset="}, offset},
      {{"--offset", "1"}, offset},
      {{"--offset", "1,"}, offset},
      {{"--offset", ",1"}, offset},
      {{"--offset", "a,b"}, offset},
      {{"--offset", "1,2,3"}, offset},
      {{"--offset", "0.1,0.2in"}, offset},
      {{"--offset", "nan,0"}, offset},
      {{"--offset", "100,0"}, offset},
      {{"--offset", "0,-100"}, offset},
      {{"--offset", "1e999,0"}, offset},
      {{"--paper", "b5"}, "--paper needs letter or a4"},
      {{"--paper", "A4"}, "--paper needs letter or a4"},
      {{"--paper"}, "--paper needs letter or a4"},
      {{"-o"}, "-o needs the name of the PDF file"},
      {{"-o", ""}, "-o needs the name of the PDF file"},
      {{"--labels"}, "--labels needs a template, such as L7160, or list"},
      {{"--labels="}, "--labels needs a template, such as L7160, or list"},
      {{"--laser=yes"}, "--laser takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined({c.args.begin(), c.args.end()}));
    EXPECT_EQ(render_pdf_outcome(c.args), c.outcome);
  }
}

// After -- a word is a file, whatever it begins with.
TEST(CommandLine, RenderPdfDrawsAFileNamedLikeAnOptionAfterTheEndOfOptions) {
  TempDir dir;
  write_file(dir.path() + "/-odd.prn", "Name\r\n");
  const CapturedRun run = run_in(dir.path(), {"--render-pdf", "-o", "out.pdf", "--", "-odd.prn"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_EQ(read_file(dir.path() + "/out.pdf").rfind("%PDF-", 0), 0u);
}

TEST(CommandLine, TheHelpFitsEightyColumnsAndNamesEveryOption) {
  TempDir dir;
  const std::string help = run_in(dir.path(), {"--help"}).out;
  std::size_t at = 0;
  // Steps from one line start to the next and ends when `at` reaches the size, which needs a line
  // end on the last line too. The assertion stops the test otherwise, because npos + 1 would wrap
  // to 0 and start the loop over.
  while (at < help.size()) {
    const std::size_t end = help.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the help ends without a line end";
    // The length leaves out the line end, so exactly 80 passes. It counts bytes, which equal
    // columns only while the help is plain ASCII.
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
    at = end + 1;
  }
  for (const OptionRow& row : option_table()) {
    // Rebuilds how the help must print a row: the name, then its value word, then the letter in
    // front. The row with letter h and name --help gives "-h, --help".
    std::string form(row.name);
    if (!row.value.empty()) form += " " + std::string(row.value);
    if (row.letter != 0) form = std::string("-") + row.letter + ", " + form;
    // The leading space makes the form begin a word, so it cannot be found as the tail of a longer
    // one.
    EXPECT_NE(help.find(" " + form), std::string::npos) << form;
    // Only the first line of a row's text is looked for; the later lines of a longer text are not
    // checked here.
    EXPECT_NE(help.find(std::string(row.help.substr(0, row.help.find('\n')))), std::string::npos)
        << form;
  }
}

// -d DIR works on the names file of DIR, and leaves the current directory as it was.
TEST(CommandLine, DirectoryOptionUsesTheNamesFileThereFromAnywhere) {
  TempDir dir;
  const std::string names = dir.path() + "/my names";
  ASSERT_EQ(::mkdir(names.c_str(), 0700), 0);
  ShellRun run = shell_in(dir.path(), "cardoro -d 'my names' --demo");
  ASSERT_EQ(run.status, 0) << run.err;
  // Holds digits and a CR LF pair, such as "24\r\n". The steps below derive their expected numbers
  // from it, so the number of sample records can grow without changes here.
  const std::string count = read_file(names + "/COUNT.ZD0");
  EXPECT_GE(std::stoul(count), 24u);

  // The pipeline's status is grep's, not the export's; a failed export shows up as a missing or
  // wrong number of cards.
  run = shell_in(dir.path(), "cardoro --export=vcard --dir='my names' | grep -c BEGIN:VCARD");
  ASSERT_EQ(run.status, 0) << run.err;
  // Cuts the two bytes of CR LF and adds the single line end grep prints: "24\r\n" becomes "24\n".
  EXPECT_EQ(run.out, count.substr(0, count.size() - 2) + "\n");

  // The doubled backslashes leave \n for the shell's printf to turn into line ends, so the card
  // arrives with bare LF lines.
  run = shell_in(dir.path(),
                 "printf 'BEGIN:VCARD\\nVERSION:4.0\\nFN:Ann Lee\\nN:Lee;Ann;;;\\nEND:VCARD\\n' | "
                 "cardoro --import - -d 'my names'");
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 tests for a prefix; whatever follows on that line is left open.
  EXPECT_EQ(first_line(run.out).rfind("Added 1 record from standard input", 0), 0u) << run.out;
  EXPECT_EQ(read_file(names + "/COUNT.ZD0"), std::to_string(std::stoul(count) + 1) + "\r\n");

  // Only the names directory and nothing else: no file was made where the commands ran.
  run = shell_in(dir.path(), "ls -A");
  // -A lists names beginning with a dot as well, so a hidden temporary file left behind would fail
  // this too.
  EXPECT_EQ(run.out, "my names\n");
}

TEST(CommandLine, AMissingNamesFileElsewhereIsBegunThereByTheHint) {
  const struct {
    // The second directory holds a space and an apostrophe. Inside single quotes a shell needs the
    // apostrophe as '\'', which closes the quotes, adds an escaped one and opens them again.
    std::string directory, hint;
  } cases[] = {
      {"sub", "To start a new names file in sub, run: cardoro -d sub --new"},
      {"it's here",
       "To start a new names file in it's here, run: cardoro -d 'it'\\''s here' --new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    TempDir dir;
    ASSERT_EQ(::mkdir((dir.path() + "/" + c.directory).c_str(), 0700), 0);
    const CapturedRun run = run_in(dir.path(), {"-d", c.directory, "--export", "vcard"});
    EXPECT_EQ(run.status, ExitStatus::exit_code(1));
    EXPECT_EQ(run.err, "cardoro: File not found (CATEGORY.ZD0)\n" + c.hint + "\n");
    // The hint's command, as a shell reads it, begins the names file where it was looked for.
    const std::string command = c.hint.substr(c.hint.find("cardoro -d"));
    ASSERT_EQ(shell_in(dir.path(), command).status, 0);
    EXPECT_EQ(read_file(dir.path() + "/" + c.directory + "/COUNT.ZD0"), "0\r\n");
  }
  // --new fills a directory that exists but does not create one: the error names the directory,
  // and no hint follows.
  TempDir missing;
  const CapturedRun run = run_in(missing.path(), {"-d", "absent", "--new"});
  EXPECT_EQ(run.status, ExitStatus::exit_code(1));
  EXPECT_EQ(run.err, "cardoro: File not found (absent)\n");
}

// An empty TEXT is in every record: the query lists them all, one line each.
TEST(CommandLine, AnEmptyQueryPrintsEveryLiveRecord) {
  TempDir dir;
  install_sample_names_file(dir.path());
  const CapturedRun run = run_in(dir.path(), {"--query", ""});
  EXPECT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  std::vector<std::string> names;
  for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1)
    names.push_back(run.out.substr(at, run.out.find('\t', at) - at));
  EXPECT_EQ(joined(names), "Ann Lee Corner Bakery Ltd Compressed Bob Moe");
}

TEST(CommandLine, ADashIsStandardInputOrOutputWhereAFileIsNamed) {
  TempDir dir;
  write_file(dir.path() + "/LPT1.PRN", "Name\r\n");
  // Both redirections are opened by the shell after its cd, so LPT1.PRN and out.pdf are names in
  // the test's directory.
  ShellRun run = shell_in(dir.path(), "cardoro --render-pdf - -o - < LPT1.PRN > out.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(dir.path() + "/out.pdf").rfind("%PDF-", 0), 0u);
  // "-" is no file of that name.
  EXPECT_NE(::access((dir.path() + "/-").c_str(), F_OK), 0);

  // A names file must be there first; without it the run could also end with status 1, for the
  // missing files instead of the unfinished card.
  install_new_names_file(dir.path());
  run = shell_in(dir.path(), "printf 'BEGIN:VCARD\\nFN:Ann\\n' | cardoro --import=-");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(first_line(run.err),
            "cardoro: standard input, line 1: the card begun here has no "
            "END:VCARD. Nothing was imported.");
}

TEST(CommandLine, TheCompletionOffersTheOptionsAndFilesOrDirectoriesForTheirValues) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir.path() + "/names").c_str(), 0700), 0);
  write_file(dir.path() + "/nancy.vcf", "");
  std::string every_option;
  for (const OptionRow& row : option_table()) {
    if (row.letter != 0) every_option += std::string(" -") + row.letter;
    every_option += " " + std::string(row.name);
  }
  const struct {
    std::string words;  // as typed, the last being the word under the cursor
    std::string offered;
  } cases[] = {
      {"cardoro -", every_option.substr(1)},
      {"cardoro --ex", "--export"},
      {"cardoro --export \"\"", "vcard csv"},
      {"cardoro --paper l", "letter"},
      {"cardoro -d n", "names"},
      {"cardoro --dir = n", "names"},
      {"cardoro --import n", "names nancy.vcf"},
      {"cardoro --config n", "names nancy.vcf"},
      {"cardoro --render-pdf LPT1.PRN -o n", "names nancy.vcf"},
      {"cardoro --render-pdf na", "names nancy.vcf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    const ShellRun run =
        shell_in(dir.path(),
                 "bash -c 'source \"$0\"; COMP_WORDS=(" + c.words +
                     "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _cardoro; "
                     "printf \"%s\\n\" \"${COMPREPLY[@]}\" | LC_ALL=C sort | tr \"\\n\" \" \"' '" +
                     CARDORO_SOURCE_DIR + "/data/completion/cardoro'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected;
    for (std::size_t at = 0; at < c.offered.size();) {
      const std::size_t end = std::min(c.offered.find(' ', at), c.offered.size());
      expected.push_back(c.offered.substr(at, end - at));
      at = end + 1;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run.out, joined(expected) + " ");
  }
}

TEST(CommandLine, NewWritesTheStarterFilesAndNeverOverwritesOne) {
  TempDir dir;
  const std::string at = dir.path() + "/";
  CapturedRun run = run_in(dir.path(), {"--new"});
  ASSERT_EQ(run.status, ExitStatus::exit_code(0)) << run.err;
  EXPECT_EQ(read_file(at + "COUNT.ZD0"), "0\r\n");
  EXPECT_EQ(read_file(at + "SETUP.ZD0"), "7,1,0,3,1,40,4,48\r\n");
  // Kept for the second half, where the run must leave this file byte for byte as it was.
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
  // Both files now differ from what --new writes, so a run that rewrote them with the starter
  // contents would be noticed.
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
  // Takes the last line of the output: the search starts at size - 2 to pass over the final line
  // end. In "a\nb\n" it finds position 1, and the text from 2 is "b\n". With a single line npos +
  // 1 wraps to 0 and the whole output is taken.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
            count.substr(0, count.size() - 2) + " sample records added\n");
  // A few dozen records of every kind, in slots 1, 2, ...: 36-byte index entries, whose first
  // byte is the type.
  const std::string index = read_file(at + "INDEX.ZD0");
  // Ties the two files together: a count of 24 needs an index of 864 bytes. It also ensures that
  // the loop below starts on whole entries.
  ASSERT_EQ(index.size(), 36 * std::stoul(count));
  EXPECT_GE(std::stoul(count), 24u);
  std::string types;
  for (std::size_t at_entry = 0; at_entry < index.size(); at_entry += 36)
    if (types.find(index[at_entry]) == std::string::npos) types += index[at_entry];
  // Exactly three different first bytes, and the next line finds p, b and n among them, so no
  // fourth type can slip in.
  EXPECT_EQ(types.size(), 3u) << types;
  for (char type : {'p', 'b', 'n'}) EXPECT_NE(types.find(type), std::string::npos) << type;

  const std::vector<std::string> names = {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0",
                                          "HELP.ZD1",  "DATA.ZD0",  "INDEX.ZD0"};
  // Whole contents, not just sizes, are kept: the second run may print its message but must not
  // change a byte in any of the six files.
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
    // Either record file alone is enough for the refusal, so each option is tried beside each of
    // them, four runs in all.
    for (const char* record_file : {"INDEX.ZD0", "DATA.ZD0"}) {
      SCOPED_TRACE(std::string(option) + " beside " + record_file);
      TempDir dir;
      const std::string at = dir.path() + "/";
      // One index entry's length of filler. The bytes are no real record, yet the file must still
      // count as holding records.
      write_file(at + record_file, std::string(36, 'x'));
      const CapturedRun run = run_in(dir.path(), {option});
      EXPECT_EQ(run.status, ExitStatus::exit_code(1));
      EXPECT_EQ(run.err, std::string("cardoro: COUNT.ZD0 is missing, but ") + record_file +
                             " holds records: a new count of 0 would let new records overwrite "
                             "them. Nothing was written\n");
      EXPECT_EQ(read_file(at + record_file), std::string(36, 'x'));
      // None of the starter files may appear, so the refusal has to come before the first write,
      // not halfway through the set-up.
      for (const char* name : {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0", "HELP.ZD1"})
        EXPECT_NE(::access((at + name).c_str(), F_OK), 0) << name;
    }
  }
}

}  // namespace
}  // namespace cardoro::testing
