// Every print format but the address book as a user meets it: the format's questions answered on
// their screens, and the paper of LPT1.PRN checked byte for byte against lines worked out from
// the layout rules for the sample names file, or for a names file of the case's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

constexpr int kCopiesField = 17, kLeftMarginField = 34, kHeightField = 26, kTitleField = 20;

const std::string kLineEnd = "\r\n";
// A blank-line feed sends a line of one blank.
const std::string kFeed = " " + kLineEnd;

std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += text + kLineEnd;
  return out;
}

std::string feeds(int count) {
  std::string out;
  for (int n = 0; n < count; ++n) out += kFeed;
  return out;
}

// A name and a phone number W wide, joined by a dot leader.
std::string name_and_phone(const std::string& name, const std::string& phone, std::size_t width) {
  return name + std::string(width - name.size() - phone.size(), '.') + phone;
}

void printer_check(Journey& user) {
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  EXPECT_EQ(user.text_at(10, 7, 31), "If printer off, turn it on now.");
  user.push_any_key(12);
}

void expect_status(const Journey& user, const std::string& status) {
  EXPECT_EQ(user.text_at(25, 1, static_cast<int>(status.size())), status);
}

struct PrintCase {
  std::string name;
  std::string settings;  // SETUP.ZD0; empty: the starter settings
  // From the Format menu to the end of the run.
  std::function<void(Journey&)> dialogue;
  // What LPT1.PRN holds afterwards; none when the printer was never opened.
  std::optional<std::string> paper;
  // The names file; none: the sample records.
  std::vector<NameRecord> records = {};
  // Printer codes only: a command to print to is not started for them, they stay for the next
  // run.
  bool codes_only = false;
};

// For test failure messages.
void PrintTo(const PrintCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<std::string> kAnnLabel = {"Ann Lee", "12 Orchard Lane", "Millbrook, VT 05701",
                                            ""};
const std::vector<std::string> kBakeryLabel = {"Corner Bakery Ltd", "2 Market Square", "", ""};
const std::vector<std::string> kBobLabel = {"Bob Moe", "9 Elm Row", "", ""};

// Labels side by side, `width` wide (28 for the starter's 3 inch labels), three blanks apart,
// after a margin.
std::string across(const std::vector<std::vector<std::string>>& labels, std::size_t width,
                   const std::string& margin = "") {
  std::vector<std::string> texts;
  for (std::size_t line = 0; line < 4; ++line) {
    std::string text = margin;
    for (std::size_t n = 0; n < labels.size(); ++n)
      text += (n ? "   " : "") + padded(labels[n][line], width);
    texts.push_back(text);
  }
  return lines(texts);
}

std::string card_line(const std::string& gap, const std::string& piece) {
  return gap + padded(piece, 38);
}

const std::string kAdded = "Added: 12-31-89  Changed: no";

// The starter settings with the page eject "Std. Eject" (12), and also laser labels.
const std::string kStandardEject = "7,1,12,3,1,40,4,48\r\n";
const std::string kStandardEjectLaser = "7,1,12,1,1,40,4,48\r\n";

// Eleven shops, one more than a sheet of laser labels one across holds.
std::vector<NameRecord> eleven_shops() {
  std::vector<NameRecord> shops(11);
  for (std::size_t n = 0; n < shops.size(); ++n) {
    shops[n].record_type = "b";
    shops[n].key = shops[n].name = "Shop " + std::to_string(n + 1);
  }
  return shops;
}

std::string eleven_shop_labels() {
  const auto label = [](int n) {
    return lines({" " + padded("Shop " + std::to_string(n), 24), std::string(25, ' '),
                  std::string(25, ' '), std::string(25, ' ')});
  };
  std::string paper = kFeed + label(1);
  for (int n = 2; n <= 10; ++n) paper += feeds(2) + label(n);
  // The sheet is full after ten rows (59 lines): with the "Default" page eject the blank lines
  // that fill the 66-line sheet end it, one blank line starts the next sheet, and the run ends
  // by filling that page too.
  return paper + feeds(7) + kFeed + label(11) + feeds(66 - 5);
}

std::vector<PrintCase> print_cases() {
  const std::string seven(7, ' ');
  return {
      {"OneUpLabelsSortedByKey", "",
       [](Journey& user) {
         user.in_menu("Format", "1");
         user.in_menu("Selection", "8");  // Every Record: labels leave the notecard out
         user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Sequence");
         expect_status(user, "Print, 1 Up Labels, Every Record, No Notes, 3 Recs");
         user.in_menu("Sequence", "1");
         printer_check(user);
       },
       // A blank line starts each row of labels and two more stand between rows, so that every
       // one-inch label takes six lines; one blank line ends the run.
       kFeed + across({kBakeryLabel}, 28) + feeds(2) + across({kAnnLabel}, 28) + feeds(2) +
           across({kBobLabel}, 28) + kFeed},
      {"ThreeUpLabelsInReSortOrder", "",
       [](Journey& user) {
         user.in_menu("Format", "3");
         user.in_menu("Selection", "6");  // All Names
         user.in_menu("Sequence", "2");   // Re-sort: "", "1", "2"
         printer_check(user);
       },
       // 90 characters a line: the printer's 80 are widened, no line is broken.
       kFeed + across({kBobLabel, kBakeryLabel, kAnnLabel}, 28) + kFeed},
      {"LaserLabelsTwoAcrossWithALeftMarginAndAStandardEject", kStandardEjectLaser,
       [](Journey& user) {
         user.in_menu("Format", "2");
         user.in_menu("Selection", "3");
         user.answer(kPromptRow, kWhichCategoryField, "F");
         user.in_menu("Sequence", "3");  // File Rec#
         printer_check(user);
         user.wait_for_text(kPromptRow, 2, "Left Margin Spaces (default=1): ");
         user.answer(kPromptRow, kLeftMarginField, "3");
       },
       // A laser sheet ends with a page eject: the form feed of "Std. Eject", no line end.
       kFeed + across({kAnnLabel, kBobLabel}, 24, "   ") + "\x0c"},
      {"OneRecordAsCopies", "",
       [](Journey& user) {
         user.in_menu("Format", "1");
         user.in_menu("Selection", "1");
         user.answer(kPromptRow, kWhichKeyField, "Lee");
         // One record: no Sequence menu; the number of copies is asked until it is 1 or more.
         user.wait_for_text(8, 7, "Check printer loaded with forms.");
         expect_status(user, "Print, 1 Up Labels, Last Name/Key =Lee, No Notes, 1 Recs");
         printer_check(user);
         user.wait_for_text(kPromptRow, 2, "Copies (1-999) ");
         user.answer_refused(kPromptRow, kCopiesField, "0", "___");
         user.answer(kPromptRow, kCopiesField, "2");
       },
       kFeed + across({kAnnLabel}, 28) + feeds(2) + across({kAnnLabel}, 28) + kFeed},
      {"CustomLabelsOneAndAHalfInchesHigh", "",
       [](Journey& user) {
         user.in_menu("Format", "7");
         user.in_menu("Selection", "3");
         user.answer(kPromptRow, kWhichCategoryField, "F");
         user.in_menu("Sequence", "3");
         printer_check(user);
         user.answer(kPromptRow, kLeftMarginField, "2");
         user.wait_for_text(kPromptRow, 2, "Height in inches (1-11) ");
         user.answer_refused(kPromptRow, kHeightField, "12", "____");
         user.answer(kPromptRow, kHeightField, "1.5");
       },
       // Custom labels are 33 wide after the margin; 1.5 inches are nine lines, five of them
       // blank.
       kFeed + across({kAnnLabel}, 33, "  ") + feeds(5) + across({kBobLabel}, 33, "  ") + kFeed},
      {"PageSizePhoneListWithoutATitle", "",
       [](Journey& user) {
         user.in_menu("Format", "5");
         user.in_menu("Which Data", "1");  // Telephone/Name: notecards left out
         user.in_menu("Selection", "8");
         user.in_menu("Sequence", "1");
         printer_check(user);
         user.wait_for_text(kPromptRow, 2, "Title (optional): ");
         user.answer(kPromptRow, kTitleField, "");
         user.in_menu("Paper", "2");  // Continuous
       },
       lines({"  " + name_and_phone("Corner Bakery Ltd", "555-0199", 37),
              "  " + name_and_phone("Lee, Ann", "(555) 014-2231", 37),
              "  " + padded("Moe, Bob", 37)}) +
           // With the "Default" page eject the run ends by filling the 66-line page.
           feeds(66 - 3)},
      {"PageSizeNamesAndAddressesUnderATitle", kStandardEject,
       [](Journey& user) {
         user.in_menu("Format", "5");
         user.in_menu("Which Data", "2");  // Name/Address
         user.in_menu("Selection", "6");
         user.in_menu("Sequence", "1");
         printer_check(user);
         // With a page eject of its own the printer needs no Paper menu.
         user.answer(kPromptRow, kTitleField, "Friends");
       },
       // The header: the date, the title around the middle, the page number. Two records side
       // by side, each column closed up over its empty lines; two blank lines between blocks.
       kFeed +
           lines({"  " + today_text() + std::string(24, ' ') + "Friends" + std::string(27, ' ') +
                  "Page 1"}) +
           feeds(2) +
           lines({"  " + padded("Corner Bakery Ltd", 37) + "  " + padded("Lee, Ann", 37),
                  "  " + padded("2 Market Square", 37) + "  " + padded("12 Orchard Lane", 37),
                  "  " + padded("", 37) + "  " + padded("Millbrook, VT 05701", 37)}) +
           feeds(2) + lines({"  " + padded("Moe, Bob", 37), "  " + padded("9 Elm Row", 37)}) +
           "\x0c"},
      {"FileCardsThreeByFiveOfAllDataByRecordNumber", "",
       [](Journey& user) {
         user.in_menu("Format", "6");
         user.in_menu("Which Data", "6");  // All data
         user.in_menu("Selection", "2");
         user.answer(kPromptRow, kWhichRecField, "3");
         user.wait_for_text(kPromptRow, 2, "Which Rec#? ");
         user.answer(kPromptRow, kWhichRecField, "1");
         user.wait_for_text(kPromptRow, 2, "Which Rec#? ");
         user.answer(kPromptRow, kWhichRecField, "", "F1");
         user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Sequence");
         expect_status(user, "Print, File Cards, All data, Record Number, 2 Recs");
         user.in_menu("Sequence", "3");  // in the order typed
         printer_check(user);
         user.in_menu("Card Size", "2");  // 3 x 5
       },
       // Ten lines a card, seven blanks in; six blank lines after each and two before the next.
       kFeed +
           lines({card_line(seven, "* Compressed"), card_line(seven, " Rec# 3  Type: N"),
                  card_line(seven, "27 15"), card_line(seven, "1000 0 x 18"),
                  card_line(seven, std::string(27, ' ') + "65"), card_line(seven, ""),
                  card_line(seven, ""), card_line(seven, ""), card_line(seven, ""),
                  card_line(seven, kAdded)}) +
           feeds(6) + feeds(2) +
           lines({card_line(seven, name_and_phone("Lee, Ann", "(555) 014-2231", 38)),
                  card_line(seven, "12 Orchard Lane"), card_line(seven, "Millbrook, VT 05701"),
                  card_line(seven, ""), card_line(seven, " Rec# 1  Cat(s): F  Type: P"),
                  card_line(seven, "Likes lilacs"), card_line(seven, ""), card_line(seven, ""),
                  card_line(seven, ""), card_line(seven, kAdded)}) +
           feeds(6) + kFeed},
      {"FileCardSmallOfNameAndPhone", "",
       [](Journey& user) {
         user.in_menu("Format", "6");
         user.in_menu("Which Data", "1");
         user.in_menu("Selection", "1");
         user.answer(kPromptRow, kWhichKeyField, "Lee");
         printer_check(user);
         user.in_menu("Card Size", "1");  // 2 1/6 x 4
       },
       // Lines the card has no data for are a single blank; one blank line after the card.
       kFeed + lines({card_line("  ", name_and_phone("Lee, Ann", "(555) 014-2231", 38))}) +
           feeds(9) + feeds(1) + kFeed},
      {"SetupPrinterSendsTheCodesOfANotecard",
       "",
       [](Journey& user) {
         user.in_menu("Format", "8");
         user.in_menu("Selection", "7");  // Notecards: the one notecard, no Sequence menu
         printer_check(user);
       },
       // 27 and 15; then 18 (1000 is too long, 0 out of range, x no number); then 65, the
       // number that ends the line. No line end, feed or eject.
       "\x1b\x0f\x12"
       "A",
       {},
       true},
      {"LaserLabelsOnASecondSheet", "7,1,0,1,1,40,4,48\r\n",
       [](Journey& user) {
         user.in_menu("Format", "1");
         user.in_menu("Selection", "8");
         user.in_menu("Sequence", "3");
         printer_check(user);
         user.answer(kPromptRow, kLeftMarginField, "");  // the default margin of 1
       },
       eleven_shop_labels(), eleven_shops()},
      // Left before anything is printed.
      {"QuitInTheSequenceMenuLeavesThePrinterAlone", "",
       [](Journey& user) {
         user.in_menu("Format", "2");
         user.in_menu("Selection", "6");
         user.in_menu("Sequence", "q");
       },
       std::nullopt},
      {"NoRecordNumberTypedPrintsNothing", "",
       [](Journey& user) {
         user.in_menu("Format", "1");
         user.in_menu("Selection", "2");
         user.answer(kPromptRow, kWhichRecField, "", "F1");
       },
       std::nullopt},
      {"QuitInTheCardSizeMenuAfterThePrinterCheckPrintsNothing", "",
       [](Journey& user) {
         user.in_menu("Format", "6");
         user.in_menu("Which Data", "1");
         user.in_menu("Selection", "5");
         printer_check(user);
         user.in_menu("Card Size", "Escape");
       },
       ""},
  };
}

class PrintInTmuxFormats : public ::testing::TestWithParam<PrintCase> {
 protected:
  // The case's dialogue in the real program, started with these arguments, up to its Quit.
  std::unique_ptr<JourneyFromMainMenu> run_case(const std::string& arguments) {
    const PrintCase& c = GetParam();
    auto journey = std::make_unique<JourneyFromMainMenu>(
        [&](const std::string& dir) {
          if (c.records.empty()) {
            install_sample_names_file(dir);
          } else {
            install_names_file(dir, c.records);
          }
          if (!c.settings.empty()) write_file(dir + "/SETUP.ZD0", c.settings);
        },
        Journey::Options{.arguments = arguments});
    Journey& user = journey->user();
    user.in_menu("Main Menu", "6");
    c.dialogue(user);
    // The run over, the main menu again.
    user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
    user.quit();
    return journey;
  }

  static bool exists(const JourneyFromMainMenu& journey, const char* name) {
    return ::access((journey.dir() + "/" + name).c_str(), F_OK) == 0;
  }
};

TEST_P(PrintInTmuxFormats, ThePaperHoldsTheExpectedLines) {
  const PrintCase& c = GetParam();
  const auto journey = run_case("");
  if (!c.paper) {
    EXPECT_FALSE(exists(*journey, "LPT1.PRN")) << "the printer was opened";
    return;
  }
  EXPECT_EQ(journey->user().file("LPT1.PRN"), c.paper);
}

// Piped into a command, a run is the same bytes, and LPT1.PRN is never made.
TEST_P(PrintInTmuxFormats, ACommandToPrintToReceivesTheSamePaper) {
  const PrintCase& c = GetParam();
  const auto journey = run_case("--print-to 'cat > out.bin'");
  EXPECT_FALSE(exists(*journey, "LPT1.PRN"));
  if (!c.paper || c.codes_only) {
    EXPECT_FALSE(exists(*journey, "out.bin")) << "the command was started";
    return;
  }
  EXPECT_EQ(journey->user().file("out.bin"), c.paper);
  EXPECT_EQ(journey->user().file("PRINTER.LOG"), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, PrintInTmuxFormats, ::testing::ValuesIn(print_cases()),
                         CaseName());

// Three records: a personal and a business record in category F, and one in R only.
std::vector<NameRecord> category_search_records() {
  NameRecord ann = record("p", "Lee", "Ann", "F");
  ann.address_lines = {"12 Orchard Lane", "Millbrook, VT 05701", ""};
  NameRecord bakery = record("b", "Corner Bakery", "Corner Bakery", "FR");
  bakery.address_lines[0] = "2 Market Square";
  NameRecord bob = record("p", "Moe", "Bob", "R");
  bob.address_lines = ann.address_lines;
  return {ann, bakery, bob};
}

TEST(PrintInTmux, TwoUpLabelsOfACategorySearch) {
  JourneyFromMainMenu journey(
      [](const std::string& dir) { install_names_file(dir, category_search_records()); });
  Journey& user = journey.user();
  user.in_menu("Main Menu", "6");
  user.in_menu("Format", "2");
  user.in_menu("Selection", "3");  // Category
  user.answer(kPromptRow, kWhichCategoryField, "F");
  user.wait_for_menu("Sequence");
  expect_status(user, "Print, 2 Up Labels, Category=F, No Notes, 2 Recs");
  user.in_menu("Sequence", "1");  // sorted by key
  printer_check(user);
  user.in_menu("Main Menu", "Escape");
  user.wait_for("exit=0");
  // One blank line to start the row, the four lines of a row of two labels, and the blank line
  // that ends the run.
  EXPECT_EQ(user.file("LPT1.PRN"),
            kFeed + across({{"Corner Bakery", "2 Market Square", "", ""}, kAnnLabel}, 28) + kFeed);
}

}  // namespace
}  // namespace cardoro::testing
