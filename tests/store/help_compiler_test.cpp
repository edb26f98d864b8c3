// The help compiler is run as the build runs it: the real executable on source files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/help_file.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"

// POSIX leaves it to the program to declare this variable; it is handed to the compiler process as
// its environment.
extern char** environ;

namespace cardoro {
namespace {

using testing::TempDir;

// A status of -1 means that the program didn't start or didn't exit normally. Exit codes are 0 or
// more, so it can't be mistaken for one.
struct CompilerRun {
  int status = -1;
  std::string messages;  // what it wrote to standard error
};

// A file that can't be opened gives an empty string, not an error.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps the line ends as given, which matters for sources that mix both kinds.
void write_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test a temporary directory for its sources, the compiled file and the captured
// messages. A test calls compile() with source texts, or run_compiler() with paths when the files
// shouldn't be written first; both end in run(), which starts the process and waits for it.
class HelpCompiler : public ::testing::Test {
 protected:
  // Writes the sources into the temporary directory and compiles them into `output`.
  CompilerRun compile(const std::vector<std::pair<std::string, std::string>>& sources) {
    std::vector<std::string> paths;
    for (const auto& [name, text] : sources) {
      write_bytes(path(name), text);
      // The paths keep the order of the sources, and the "first at" part of a message about a
      // repeated page depends on that order.
      paths.push_back(path(name));
    }
    return run_compiler(paths);
  }

  // The compiler sits beside the binary.
  CompilerRun run_compiler(const std::vector<std::string>& sources) {
    // The first argument is also the path to execute. posix_spawn does not search PATH, so it has
    // to name the file itself.
    std::vector<std::string> args = {
        (std::filesystem::path(CARDORO_BINARY).parent_path() / "cardoro_help_compiler").string(),
        "--file", output};
    args.insert(args.end(), sources.begin(), sources.end());
    return run(args);
  }

  std::string path(const std::string& name) const { return dir.path() + "/" + name; }

  // Must be declared before output, whose initializer calls path() and so needs the directory to
  // exist already; members are initialized in the order of their declaration.
  TempDir dir;
  const std::string output = path("HELP.ZD1");

 private:
  // Runs the program with its standard error sent to a file, then returns the exit status and the
  // text of that file. A file, unlike a pipe, can't fill up and block the child while the parent
  // is waiting.
  CompilerRun run(const std::vector<std::string>& args) {
    const std::string messages_path = path("messages");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, messages_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers refer to the strings in args, which outlive the call. The cast is needed
    // because the argument list is typed as char*, and the null pointer marks its end.
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    CompilerRun result;
    // posix_spawn returns an error number directly, 0 meaning that a child exists; only then is
    // there something to wait for.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int wait_status = 0;
      if (waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
        result.status = WEXITSTATUS(wait_status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the wait, when the child has written all it had to say.
    result.messages = read_bytes(messages_path);
    return result;
  }
};

// A help file of 82 blank pages with these lines put in.
struct ExpectedFile {
  std::string bytes = std::string(help_file_page_count * help_file_record_length, ' ');
  ExpectedFile& line(int page, int line, std::string_view cp437) {
    bytes.replace((page - 1) * help_file_record_length + (line - 1) * help_line_length,
                  cp437.size(), cp437);
    return *this;
  }
};

// The sources mix what a writer may type: notes before the first page, both kinds of line end, a
// byte order mark, "@@" for a leading at sign, and a last line without an end. Page 1 comes from
// the second source, so a page's place follows from its number and not from the order of the
// files.
TEST_F(HelpCompiler, CompilesPagesIntoBlankPaddedCp437Records) {
  std::string accents;
  for (int i = 0; i < 38; ++i) accents += "é";  // 38 characters, 76 bytes of UTF-8
  const CompilerRun result = compile({
      {"tour.txt",
       "# Notes for the writer.\n"
       "\n"
       "@page 2\r\n"
       "first line\r\n"
       "\r\n"
       "Caf\xC3\xA9 \xE2\x86\x90[2J \xE2\x94\x82 end    \n"  // Café ←[2J │ end, trailing blanks
       "@@ starts with an at sign\n"
       "  indented\n" +
           accents +
           "\n"
           "\n"
           "\n"
           "@page 82\n"
           "1\n2\n3\n4\n5\n6\n7\n8\n9\n"
           "\n"},  // a tenth line, but blank: the gap before the next page
      {"one.txt", "\xEF\xBB\xBF@page 1\nno line end at the end"},
  });
  // Asserted first, so that a failed run shows the compiler's messages instead of a comparison
  // with a missing file.
  ASSERT_EQ(result.status, 0) << result.messages;
  EXPECT_EQ(result.messages, "");

  ExpectedFile expected;
  expected.line(1, 1, "no line end at the end");
  expected.line(2, 1, "first line")
      .line(2, 3, "Caf\x82 \x1b[2J \xb3 end")
      .line(2, 4, "@ starts with an at sign")
      .line(2, 5, "  indented")
      .line(2, 6, std::string(38, '\x82'));
  // Page 82 is the last one, and its nine lines fill it completely.
  for (int k = 1; k <= 9; ++k) expected.line(82, k, std::to_string(k));
  EXPECT_EQ(read_bytes(output), expected.bytes);
}

struct BadSource {
  const char* name;
  std::string text;
  int line;             // where the fault is reported
  std::string message;  // part of the report
};

// GoogleTest looks this function up to print a parameter; without it, a failure would dump the raw
// bytes of the struct.
void PrintTo(const BadSource& c, std::ostream* os) {
  *os << c.name;
}

class HelpCompilerRefuses : public HelpCompiler, public ::testing::WithParamInterface<BadSource> {};

TEST_P(HelpCompilerRefuses, NamesFileAndLineAndWritesNothing) {
  const BadSource& bad = GetParam();
  const CompilerRun result = compile({{"bad.txt", bad.text}});
  EXPECT_EQ(result.status, 1);
  // Builds the start of a report such as "bad.txt:3: ", preceded by the directory. It is searched
  // for together with the message, because many table entries hold only the beginning of the text.
  const std::string place = path("bad.txt") + ":" + std::to_string(bad.line) + ": ";
  EXPECT_NE(result.messages.find(place + bad.message), std::string::npos)
      << "expected " << place << bad.message << "\ngot: " << result.messages;
  EXPECT_FALSE(std::filesystem::exists(output));
}

const BadSource bad_sources[] = {
    {"LineOver38Characters", "@page 5\nshort\n" + std::string(39, 'x') + "\n", 3,
     "line is 39 characters long; a help line holds at most 38"},
    {"LineOver38CharactersOfUtf8", "@page 5\nä" + std::string(38, 'x') + "\n", 2,
     "line is 39 characters long"},
    {"TenthLine", "@page 5\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", 11, "more than 9 lines on this page"},
    {"TextAfterNineBlankLines", "@page 5\n\n\n\n\n\n\n\n\n\nlate\n", 11, "more than 9 lines"},
    {"PageZero", "@page 0\n", 1, "page 0 is outside 1..82"},
    {"PagePastTheLast", "# notes\n@page 83\ntext\n", 2, "page 83 is outside 1..82"},
    {"PageWithoutNumber", "@page\n", 1, "\"@page\" needs one page number"},
    {"PageNumberWithLetters", "@page 7b\n", 1, "\"@page\" needs one page number"},
    {"PageGivenTwice", "@page 7\ntext\n\n@page 7\n", 4, "page 7 is given twice (first at "},
    {"CharacterCp437Lacks", "@page 7\nprice: 5 \xE2\x82\xAC\n", 2,
     "column 10: character U+20AC \xE2\x82\xAC has no code page 437 byte"},
    {"ControlCharacter", "@page 7\nbell\x07\n", 2, "column 5: character U+0007 has no"},
    {"Tab", "@page 7\na\tb\n", 2, "column 2: a tab; use blanks"},
    {"BytesThatAreNotUtf8", "@page 7\nna\xEFve\n", 2, "column 3: bytes that are not UTF-8"},
    {"TextBeforeTheFirstPage", "\nHello\n@page 7\n", 2, "text before the first \"@page N\" line"},
    {"UnknownCommand", "@page 3\n@pgae 4\n", 2, "unknown command \"@pgae 4\""},
};

INSTANTIATE_TEST_SUITE_P(BadSources, HelpCompilerRefuses, ::testing::ValuesIn(bad_sources),
                         testing::CaseName());

// The long line in the first file doesn't end the run, and the pages already given are remembered
// across files, so both faults are reported at once.
TEST_F(HelpCompiler, ReportsEveryFaultAcrossFiles) {
  const CompilerRun result = compile({
      {"a.txt", "@page 9\nfine\n@page 10\n" + std::string(40, 'y') + "\n"},
      {"b.txt", "@page 9\n"},
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.messages.find(path("a.txt") + ":4: line is 40 characters long"),
            std::string::npos)
      << result.messages;
  EXPECT_NE(result.messages.find(path("b.txt") + ":1: page 9 is given twice (first at " +
                                 path("a.txt") + ":1)"),
            std::string::npos)
      << result.messages;
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(HelpCompiler, AnUnreadableSourceIsAFault) {
  // Calls run_compiler() directly because compile() would create the file. The report has no line
  // number, as no line was read.
  const CompilerRun result = run_compiler({path("absent.txt")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.messages.find(path("absent.txt") + ": cannot read: No such file or directory"),
            std::string::npos)
      << result.messages;
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace cardoro
