// The PDF renderer and the libraries it draws with are loaded only by --render-pdf: the screen
// program, started at every use, must not pay for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"

namespace cardoro::testing {
namespace {

std::string mapped_files(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string all, line;
  while (std::getline(maps, line)) all += line + "\n";
  return all;
}

TEST(PdfModule, TheScreenProgramLoadsNeitherTheRendererNorCairo) {
  KeyTestScreen key_test(key_test_command("xterm-256color"));
  ASSERT_TRUE(key_test.ready()) << key_test.screen().dump();
  const std::string maps = mapped_files(key_test.pty().pid());
  ASSERT_NE(maps.find("libncursesw"), std::string::npos) << maps;
  for (const char* library : {"cardoro-pdf.so", "libcairo", "libfreetype", "libpixman"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded:\n" << maps;
}

// A binary moved away from its module cannot draw: it says so, fails, and leaves the PDF of an
// earlier run as it was, with no piece of a new one beside it.
TEST(PdfModule, ABinaryWithoutItsRendererFailsNamingItAndKeepsTheOldPdf) {
  TempDir dir;
  const std::string alone = dir.path() + "/cardoro";
  std::filesystem::copy_file(CARDORO_BINARY, alone);
  std::filesystem::permissions(alone, std::filesystem::perms::owner_all);
  write_file(dir.path() + "/out.pdf", "the PDF of the run before");
  Command command;
  command.program = alone;
  command.args = {"--render-pdf", "-o", dir.path() + "/out.pdf"};
  const CapturedRun run = run_captured(command);
  // The binary finds its directory through the kernel, which resolves links.
  const std::string where = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(run.status, ExitStatus::exit_code(1));
  EXPECT_EQ(run.err,
            "cardoro: cannot load the PDF renderer: no cardoro-pdf.so beside " + where + "\n");
  EXPECT_EQ(read_file(dir.path() + "/out.pdf"), "the PDF of the run before");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"cardoro", "out.pdf"}));
}

}  // namespace
}  // namespace cardoro::testing
