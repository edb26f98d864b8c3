// `cardoro --render-pdf` on streams far larger than any print run, under a cap on its address
// space: it reads in pieces and lets go of each sheet, so its memory stays within a few megabytes
// whatever comes in. And where its PDF goes: never onto a terminal, never half written over a
// file, never reported as written when the disk is full.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/memory_limit.hpp"
#include "support/pty_session.hpp"
#include "support/shell_run.hpp"

namespace cardoro::testing {
namespace {

constexpr std::size_t kMebibyte = 1 << 20;
constexpr std::size_t kMemoryCap = 50 * kMebibyte;

struct CappedRun {
  int status = -1;  // the exit status, or -1 when it did not exit
  long peak_kib = 0;
  std::string err;
};

// A fontconfig configuration of the system's fonts whose cache is a folder of `directory`'s, made
// there by a run without the cap. Under the cap fontconfig may fail to map a cache file, take it
// for stale and write an empty one in its place: in the system's cache that would leave every
// later program of the machine without fonts.
std::string private_font_configuration(const std::string& directory) {
  const std::string file = directory + "/fonts.conf";
  write_file(file,
             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
             "<fontconfig><dir>/usr/share/fonts</dir><cachedir>" +
                 directory + "/font-cache</cachedir></fontconfig>\n");
  const ShellResult warmed = run_shell("printf 'x' | FONTCONFIG_FILE=" + shell_quote(file) + " " +
                                       shell_quote(CARDORO_BINARY) + " --render-pdf -o " +
                                       shell_quote(directory + "/warm.pdf"));
  EXPECT_EQ(warmed.status, 0) << warmed.output;
  return file;
}

// Runs the real binary with `args` and its address space capped, feeding its standard input
// through a pipe with `feed` while it runs; its errors are kept in `directory`.
CappedRun run_capped(const std::string& directory, const std::vector<std::string>& args,
                     const std::function<void(int fd)>& feed) {
  const std::string fonts = private_font_configuration(directory);
  int input[2];
  if (::pipe(input) != 0) return {};
  const std::string err_file = directory + "/stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
    const rlimit cap{kMemoryCap, kMemoryCap};
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::setrlimit(RLIMIT_AS, &cap) != 0 || err < 0 || ::chdir(directory.c_str()) != 0)
      ::_exit(120);
    ::dup2(input[0], 0);
    ::dup2(err, 2);
    ::close(input[0]);
    ::close(input[1]);
    std::vector<char*> argv = {const_cast<char*>(CARDORO_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(CARDORO_BINARY, argv.data());
    ::_exit(121);
  }
  ::close(input[0]);
  feed(input[1]);
  ::close(input[1]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss, read_file(err_file)};
}

// Writes the piece `count` times, or until the reader has gone.
void write_repeatedly(int fd, const std::string& piece, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t done = 0;
    while (done < piece.size()) {
      const ssize_t wrote = ::write(fd, piece.data() + done, piece.size() - done);
      if (wrote <= 0) return;
      done += static_cast<std::size_t>(wrote);
    }
  }
}

class RenderPdfBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = why_address_space_cannot_be_capped();
    if (!why.empty()) GTEST_SKIP() << why;
    if (run_command("command -v pdfinfo").status != 0) GTEST_SKIP() << "poppler-utils is missing";
    ::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override { ::signal(SIGPIPE, SIG_DFL); }

  int pages() const {
    const std::string info = run_command("pdfinfo print.pdf", dir_.path()).out;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }

  TempDir dir_;
};

TEST_F(RenderPdfBounds, ALineOfThirtyMegabytesIsCutOnceAndDrawnInAFewMegabytes) {
  const CappedRun run = run_capped(dir_.path(), {"--render-pdf", "-o", "print.pdf"}, [](int fd) {
    write_repeatedly(fd, std::string(kMebibyte, 'x'), 30);
    write_repeatedly(fd, "\r\nend\r\n", 1);
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peak_kib * 1024, static_cast<long>(kMemoryCap));
  EXPECT_EQ(
      run.err,
      "cardoro: a line longer than 1024 characters was cut after its 1024th\n"
      "cardoro: lines wider than the sheet were condensed to fit, all lines of the sheet alike\n");
  EXPECT_EQ(pages(), 1);
  EXPECT_NE(run_command("pdftotext print.pdf -", dir_.path()).out.find("end"), std::string::npos);
}

// Generated as it is read, never stored: a sheet of one long line in every mebibyte.
TEST_F(RenderPdfBounds, ThreeGigabytesFromAPipeAreDrawnSheetBySheet) {
  std::string piece(kMebibyte - 1, 'y');
  piece += '\f';
  const CappedRun run = run_capped(dir_.path(), {"--render-pdf", "-o", "print.pdf"},
                                   [&](int fd) { write_repeatedly(fd, piece, 3 * 1024); });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peak_kib * 1024, static_cast<long>(kMemoryCap));
  EXPECT_EQ(pages(), 3 * 1024);
}

TEST_F(RenderPdfBounds, AHundredThousandFormFeedsAreAHundredThousandSheets) {
  const CappedRun run = run_capped(dir_.path(), {"--render-pdf", "-o", "print.pdf"}, [](int fd) {
    write_repeatedly(fd, std::string(100000, '\f'), 1);
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peak_kib * 1024, static_cast<long>(kMemoryCap));
  EXPECT_EQ(pages(), 100000);
}

// Printed over and over on one line at no line spacing, a sheet would grow without end.
TEST_F(RenderPdfBounds, ASheetOverprintedWithoutEndIsCutOnce) {
  std::string line(80, 'z');
  line += "\r\n";
  const CappedRun run = run_capped(dir_.path(), {"--render-pdf", "-o", "print.pdf"}, [&](int fd) {
    write_repeatedly(fd,
                     "\x1b"
                     "3" +
                         std::string(1, '\0'),
                     1);
    write_repeatedly(fd, line, 100000);
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peak_kib * 1024, static_cast<long>(kMemoryCap));
  EXPECT_EQ(run.err, "cardoro: a sheet of more than 65536 characters was cut after its 65536th\n");
  EXPECT_EQ(pages(), 1);
}

class RenderPdfOutput : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.path() + "/" + name; }
  CommandRun render(const std::string& options) const {
    return run_command("'" + std::string(CARDORO_BINARY) + "' --render-pdf " + options,
                       dir_.path());
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir_;
};

TEST_F(RenderPdfOutput, AFullDeviceEndsWithAFailureNamingIt) {
  write_file(path("LPT1.PRN"), "Smith\r\n\f");
  for (const char* target : {"-o /dev/full", "> /dev/full"}) {
    SCOPED_TRACE(target);
    const CommandRun run = render(std::string("LPT1.PRN ") + target);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Disk full"), std::string::npos) << run.err;
  }
}

TEST_F(RenderPdfOutput, AWholePdfReplacesTheFileKeepingItsPermissions) {
  write_file(path("print.pdf"), "the run before");
  ::chmod(path("print.pdf").c_str(), 0640);
  write_file(path("LPT1.PRN"), "Smith\r\n");
  const CommandRun run = render("LPT1.PRN -o print.pdf");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(path("print.pdf")).rfind("%PDF-", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(path("print.pdf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(files(), (std::vector<std::string>{"LPT1.PRN", "print.pdf"}));
}

// The screen program ends the command of a half-sent run with SIGTERM; Ctrl-C ends a run at the
// shell. Neither leaves a piece of the PDF beside the file.
TEST_F(RenderPdfOutput, AStoppedRunLeavesNoPieceOfItsPdf) {
  write_file(path("print.pdf"), "the run before");
  for (const int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop);
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(input[0], 0);
      ::close(input[1]);
      if (::chdir(dir_.path().c_str()) != 0) ::_exit(120);
      ::execl(CARDORO_BINARY, CARDORO_BINARY, "--render-pdf", "-o", "print.pdf", nullptr);
      ::_exit(121);
    }
    ::close(input[0]);
    ASSERT_EQ(::write(input[1], "Smith\r\n\f", 8), 8);
    // Waits for the temporary file, the sign that the PDF has begun.
    for (int tries = 0; tries < 500 && files().size() < 2; ++tries) ::usleep(10000);
    EXPECT_EQ(files().size(), 2u);
    ::kill(pid, stop);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(input[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << status;
    EXPECT_EQ(files(), std::vector<std::string>{"print.pdf"});
    EXPECT_EQ(read_file(path("print.pdf")), "the run before");
  }
}

TEST_F(RenderPdfOutput, APdfIsNotWrittenOntoATerminal) {
  write_file(path("LPT1.PRN"), "Smith\r\n");
  Command command;
  command.args = {"--render-pdf", "LPT1.PRN"};
  command.directory = dir_.path();
  PtySession terminal(command, {});
  EXPECT_EQ(terminal.wait_exit(milliseconds(5000)), ExitStatus::exit_code(2));
  EXPECT_EQ(terminal.output(),
            "cardoro: --render-pdf does not write a PDF onto a terminal: name its file with -o "
            "FILE, or pipe it on\r\n");
}

}  // namespace
}  // namespace cardoro::testing
