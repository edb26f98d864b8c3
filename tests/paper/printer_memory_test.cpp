// Under --print-to the printer stays switched on between runs: the codes of a Setup Printer run
// are no job of their own, and the next run, a phone list, comes out at the pitch they set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf_reading.hpp"
#include "support/e2e_files.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

constexpr int kTitleField = 20;
constexpr double kElitePitch = 72.0 / 12;  // points a character

// Each run of the command writes a file of its own: run-0.bin, run-1.bin, ...
const char* const kCommand = "--print-to 'n=$(ls run-*.bin 2>/dev/null | wc -l); cat > run-$n.bin'";

std::vector<NameRecord> names_with_elite_codes() {
  NameRecord ann = record("p", "Lee", "Ann", "");
  ann.phone = "(555) 014-2231";
  NameRecord bob = record("p", "Moe", "Bob", "");
  bob.phone = "555-0107";
  // ESC M: 12 characters an inch.
  NameRecord elite = record("n", "Elite", "", "");
  elite.text_lines[0] = "27 77";
  return {ann, bob, elite};
}

TEST(PrinterMemory, ASetupRunsCodesReachTheNextRunUnderPrintTo) {
  JourneyFromMainMenu journey(
      [](const std::string& dir) { install_names_file(dir, names_with_elite_codes()); },
      Journey::Options{.arguments = kCommand});
  Journey& user = journey.user();
  user.in_menu("Main Menu", "6");
  user.in_menu("Format", "8");     // Setup Printer
  user.in_menu("Selection", "7");  // the one notecard
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  user.push_any_key(12);
  user.in_menu("Main Menu", "6");
  user.in_menu("Format", "5");      // Page Size
  user.in_menu("Which Data", "1");  // the phone list
  user.in_menu("Selection", "4");   // personal names
  user.in_menu("Sequence", "1");
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  user.push_any_key(12);
  user.wait_for_text(kPromptRow, 2, "Title (optional): ");
  user.answer(kPromptRow, kTitleField, "");
  user.in_menu("Paper", "2");  // Continuous
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  user.quit();

  // One job: the codes at the start of the phone list's.
  EXPECT_FALSE(std::filesystem::exists(journey.dir() + "/run-1.bin"));
  const std::string job = read_file(journey.dir() + "/run-0.bin");
  ASSERT_EQ(job.substr(0, 2), "\x1bM");
  ASSERT_NE(job.find("Lee, Ann"), std::string::npos);

  const std::string missing = RenderedPdf::missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  RenderedPdf pdf;
  ASSERT_EQ(pdf.render(job), 0) << pdf.errors();
  int measured = 0;
  for (const PdfWord& word : pdf.words()) {
    if (word.text != "Lee," && word.text != "Moe,") continue;
    EXPECT_NEAR((word.x_max - word.x_min) / 4, kElitePitch, 0.05) << word.text;
    ++measured;
  }
  EXPECT_EQ(measured, 2);
}

}  // namespace
}  // namespace cardoro::testing
