// `cardoro --render-pdf --labels` as a person meets it: the list of templates, and what it says
// when glabels-data is not installed or when the run's layout is missing. The program's own
// templates and the ordinary sheets print either way.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/shell_run.hpp"

namespace cardoro::testing {
namespace {

// A label run's layout as the screen program gives it: one label across, 24 wide, at the margin.
const char* const kOneAcross =
    "CARDORO_PRINT_FORMAT=labels CARDORO_LABELS_ACROSS=1 CARDORO_LABEL_WIDTH=24 "
    "CARDORO_LABEL_PITCH=27 CARDORO_LEFT_MARGIN=0 CARDORO_LABEL_LINES=4 CARDORO_ROW_LINES=6 ";
const char* const kLabels = " \r\nAnn Lee\r\n12 Orchard Lane\r\n \r\n \r\n";

class LabelsCommand : public ::testing::Test {
 protected:
  // The binary with these variables set, in the temporary directory, the stream on its input.
  CommandRun cardoro(const std::string& variables, const std::string& options) const {
    write_file(dir_.path() + "/LPT1.PRN", kLabels);
    return run_command(
        "env " + variables + " '" + CARDORO_BINARY + "' --render-pdf " + options + " <LPT1.PRN",
        dir_.path());
  }
  // A template folder without glabels-data's files.
  std::string without_glabels() const { return "CARDORO_LABEL_TEMPLATES='" + dir_.path() + "' "; }

  TempDir dir_;
};

TEST_F(LabelsCommand, ListsGlabelsTemplatesWithBrandPartPaperCountAndSize) {
  const CommandRun run = cardoro("", "--labels list");
  ASSERT_EQ(run.status, 0) << run.err;
  if (run.err.find("glabels-data") != std::string::npos) GTEST_SKIP() << run.err;
  for (const char* line : {"Avery          5160             US-Letter     30  66.7 x 25.4 mm\n",
                           "Avery          L7160            A4            21  64.0 x 38.1 mm\n",
                           "Avery          L7173            A4            10  99.1 x 57.0 mm\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
}

TEST_F(LabelsCommand, WithoutGlabelsDataTheProgramsOwnSheetsAndThePlainOnesStillPrint) {
  const CommandRun list = cardoro(without_glabels(), "--labels list");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.err,
            "cardoro: glabels' template database is not installed (apt-get install "
            "glabels-data): only the program's own templates are listed\n");
  EXPECT_EQ(list.out.find("5160"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("L7173"), std::string::npos) << list.out;

  const CommandRun named = cardoro(without_glabels() + kOneAcross, "--labels 5160 -o out.pdf");
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.err,
            "cardoro: no label template is named 5160 (cardoro --render-pdf --labels list); "
            "glabels' template database is not installed (apt-get install glabels-data)\n");

  EXPECT_EQ(cardoro(without_glabels() + kOneAcross, "--labels L7173 -o own.pdf").status, 0);
  EXPECT_EQ(cardoro(without_glabels(), "-o plain.pdf").status, 0);
}

TEST_F(LabelsCommand, ALabelRunWithoutItsLayoutSaysWhereTheLayoutComesFrom) {
  const CommandRun run = cardoro("-u CARDORO_PRINT_FORMAT", "--labels L7173 -o out.pdf");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "cardoro: --labels needs the run's layout: CARDORO_PRINT_FORMAT is not set: the run "
            "was not sent by cardoro --print-to\n");
}

}  // namespace
}  // namespace cardoro::testing
