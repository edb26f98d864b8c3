// The PDF renderer and the libraries it draws with are loaded only by --render-pdf: the screen
// program, started at every use, must not pay for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "paper/pdf_module_entry.hpp"
#include "paper/xml_module_entry.hpp"
#include "support/case_name.hpp"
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

// A copy of the binary in a folder of its own, beside whichever module a test puts there, and an
// out.pdf of an earlier run.
struct BinaryAlone {
  BinaryAlone() {
    std::filesystem::copy_file(CARDORO_BINARY, binary);
    std::filesystem::permissions(binary, std::filesystem::perms::owner_all);
    write_file(out, "the PDF of the run before");
  }

  CapturedRun run(const std::vector<std::string>& args) const {
    Command command;
    command.program = binary;
    command.args = args;
    return run_captured(command);
  }
  // The binary finds its directory through the kernel, which resolves links.
  std::string where() const { return std::filesystem::canonical(dir.path()).string(); }
  std::vector<std::string> files() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  TempDir dir;
  const std::string binary = dir.path() + "/cardoro";
  const std::string out = dir.path() + "/out.pdf";
};

// A binary moved away from its module cannot draw: it says so, fails, and leaves the PDF of an
// earlier run as it was, with no piece of a new one beside it.
TEST(PdfModule, ABinaryWithoutItsRendererFailsNamingItAndKeepsTheOldPdf) {
  const BinaryAlone alone;
  const CapturedRun run = alone.run({"--render-pdf", "-o", alone.out});
  EXPECT_EQ(run.status, ExitStatus::exit_code(1));
  EXPECT_EQ(run.err, "cardoro: cannot load the PDF renderer: no cardoro-pdf.so beside " +
                         alone.where() + "\n");
  EXPECT_EQ(read_file(alone.out), "the PDF of the run before");
  EXPECT_EQ(alone.files(), (std::vector<std::string>{"cardoro", "out.pdf"}));
}

// A module of another build than the binary's: the next version of its edge (a table the binary
// would misread) or one from before the edge had a version. Each odd module's functions are
// null, so a binary that called any but its entry would die of SIGSEGV.
struct OddModule {
  const char* name;
  const char* build;  // the odd module's file in the build tree
  const char* file;   // the name the binary looks for beside itself
  std::vector<std::string> args;
  const char* what;
  std::string spoken;
  unsigned version;  // the program's
  friend void PrintTo(const OddModule& odd, std::ostream* os) { *os << odd.name; }
};

class OddModules : public ::testing::TestWithParam<OddModule> {};

// Refused with one line naming both versions, and no PDF begun.
TEST_P(OddModules, AModuleOfAnotherEdgeVersionIsRefusedNamingBothVersions) {
  const OddModule& odd = GetParam();
  const BinaryAlone alone;
  std::filesystem::copy_file(odd.build, alone.dir.path() + "/" + odd.file);
  std::vector<std::string> args = odd.args;
  args.insert(args.end(), {"-o", alone.out});
  const CapturedRun run = alone.run(args);
  EXPECT_EQ(run.status, ExitStatus::exit_code(1)) << run.err;
  EXPECT_EQ(run.err, std::string("cardoro: cannot load the ") + odd.what + ": " + alone.where() +
                         "/" + odd.file + " speaks " + odd.spoken + ", this program version " +
                         std::to_string(odd.version) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file(alone.out), "the PDF of the run before");
  EXPECT_EQ(alone.files(), (std::vector<std::string>{"cardoro", odd.file, "out.pdf"}));
}

const std::vector<std::string> kDraw = {"--render-pdf"};
const std::vector<std::string> kListLabels = {"--render-pdf", "--labels", "list"};

INSTANTIATE_TEST_SUITE_P(
    Edges, OddModules,
    ::testing::Values(OddModule{"RendererOfTheNextVersion", CARDORO_ODD_MODULE_PDF_NEXT_VERSION,
                                CARDORO_PDF_MODULE_FILE, kDraw, "PDF renderer",
                                "edge version " + std::to_string(CARDORO_PDF_EDGE_VERSION + 1),
                                CARDORO_PDF_EDGE_VERSION},
                      OddModule{"RendererWithoutAVersion", CARDORO_ODD_MODULE_PDF_UNVERSIONED,
                                CARDORO_PDF_MODULE_FILE, kDraw, "PDF renderer", "no edge version",
                                CARDORO_PDF_EDGE_VERSION},
                      OddModule{"TemplateReaderOfTheNextVersion",
                                CARDORO_ODD_MODULE_XML_NEXT_VERSION, CARDORO_XML_MODULE_FILE,
                                kListLabels, "label template reader",
                                "edge version " + std::to_string(CARDORO_XML_EDGE_VERSION + 1),
                                CARDORO_XML_EDGE_VERSION},
                      OddModule{"TemplateReaderWithoutAVersion", CARDORO_ODD_MODULE_XML_UNVERSIONED,
                                CARDORO_XML_MODULE_FILE, kListLabels, "label template reader",
                                "no edge version", CARDORO_XML_EDGE_VERSION}),
    CaseName());

}  // namespace
}  // namespace cardoro::testing
