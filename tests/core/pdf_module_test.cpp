// The PDF renderer and the libraries it draws with are loaded only by --render-pdf: the screen
// program, started at every use, must not pay for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// A binary moved away from its module cannot draw: it says so, and fails.
TEST(PdfModule, ABinaryWithoutItsRendererFailsNamingIt) {
  TempDir dir;
  const std::string alone = dir.path() + "/cardoro";
  std::filesystem::copy_file(CARDORO_BINARY, alone);
  std::filesystem::permissions(alone, std::filesystem::perms::owner_all);
  Command command;
  command.program = alone;
  command.args = {"--render-pdf", "-o", dir.path() + "/out.pdf"};
  const CapturedRun run = run_captured(command);
  // The binary finds its directory through the kernel, which resolves links.
  const std::string where = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(run.status, ExitStatus::exit_code(1));
  EXPECT_EQ(run.err, "cardoro: cannot load the PDF renderer: no cardoro-pdf.so beside " + where +
                         "\ncardoro: the PDF " + dir.path() + "/out.pdf is incomplete\n");
}

}  // namespace
}  // namespace cardoro::testing
