// Label and card runs of 100 records, printed by the program and placed by the software printer
// onto the label sheets people buy: every label's words inside that label's rectangle less its
// markup margin, on every sheet, and as many sheets as the labels need. The sheets are given here
// as their makers (and glabels-data) measure them, not read from the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <vector>

#include "core/start_up.hpp"
#include "pdf_reading.hpp"
#include "store/setup_file.hpp"
#include "support/case_name.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/sample_names.hpp"

namespace cardoro::testing {
namespace {

constexpr double kPoints = 72;  // per inch
constexpr double kMillimetre = kPoints / 25.4;
// pdftotext measures each word to a hundredth of a point or so.
constexpr double kSlack = 0.05;
constexpr int kRecords = 100;
// Each record carries its own number on every line, above the slot numbers of the cards.
constexpr int kFirstNumber = 200;

// A sheet's labels: nx across and ny down from (x0, y0), dx and dy apart; all in points.
struct Sheet {
  double width, height;
  double label_width, label_height, margin;
  int nx, ny;
  double x0, y0, dx, dy;
  int count() const { return nx * ny; }
};

constexpr Sheet kAvery5160{
    8.5 * kPoints,     11 * kPoints,  2.625 * kPoints,   1 * kPoints, 0.0625 * kPoints, 3, 10,
    0.15625 * kPoints, 0.5 * kPoints, 2.78125 * kPoints, 1 * kPoints};
constexpr Sheet kAvery5163{
    8.5 * kPoints,    11 * kPoints,  4 * kPoints,      2 * kPoints, 0.125 * kPoints, 2, 5,
    0.1625 * kPoints, 0.5 * kPoints, 4.1875 * kPoints, 2 * kPoints};
constexpr Sheet kAveryL7160{
    210 * kMillimetre, 297 * kMillimetre, 181.4, 108, 5, 3, 7, 21.2, 43.9, 187.2, 108};
constexpr Sheet kAveryL7163{
    210 * kMillimetre, 297 * kMillimetre, 280.9, 108, 5, 2, 7, 9.5, 43, 292, 108};
constexpr Sheet kAveryL7173{
    210 * kMillimetre,  297 * kMillimetre, 99.1 * kMillimetre,  57 * kMillimetre, 5, 2, 5,
    4.65 * kMillimetre, 6 * kMillimetre,   101.6 * kMillimetre, 57 * kMillimetre};
constexpr Sheet kAvery5388{
    8.5 * kPoints,  11 * kPoints, 5 * kPoints, 3 * kPoints, 0.125 * kPoints, 1, 3,
    1.75 * kPoints, 1 * kPoints,  5 * kPoints, 3 * kPoints};
constexpr Sheet kA6OnA4{210 * kMillimetre,
                        297 * kMillimetre,
                        105 * kMillimetre,
                        148.5 * kMillimetre,
                        6 * kMillimetre,
                        2,
                        2,
                        0,
                        0,
                        105 * kMillimetre,
                        148.5 * kMillimetre};

// The 100 records: long and short names, one to three address lines, some business names.
std::vector<NameRecord> hundred_records() {
  std::vector<NameRecord> records;
  for (int n = 0; n < kRecords; ++n) {
    const std::string number = std::to_string(kFirstNumber + n);
    NameRecord r = n % 7 == 3
                       ? record("b", "Shop" + number, "Hardware & Garden Supply " + number, "")
                       : record("p", "Lastname" + number, n % 5 == 0 ? "Bartholomew" : "Al", "");
    r.phone = "(555) 010-" + number;
    r.address_lines[0] = number + " Long Meadow Road West";
    if (n % 3 != 0) r.address_lines[1] = "Springfield MA " + number;
    if (n % 4 == 1) r.address_lines[2] = "Apartment " + number;
    r.text_lines[0] = "Met at the fair " + number;
    r.date_added = "010289";
    r.date_changed = "99";
    records.push_back(r);
  }
  return records;
}

// The variables the screen program gives a --print-to command, set for the renderer the test
// starts, and taken away again.
class RunEnvironment {
 public:
  explicit RunEnvironment(const paper::RunLayout& layout) {
    for (const auto& [name, value] : paper::run_layout_environment(layout)) {
      ::setenv(name.c_str(), value.c_str(), 1);
      names_.push_back(name);
    }
  }
  ~RunEnvironment() {
    for (const std::string& name : names_) ::unsetenv(name.c_str());
  }
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;

 private:
  std::vector<std::string> names_;
};

struct SheetCase {
  std::string name;
  std::string template_name;
  Sheet sheet;
  SetupSettings settings;
  // From the Format menu to the end of the run: every name (personal and business) by key.
  std::string keys;
  // Setup Printer codes that a --print-to command receives ahead of the run.
  std::string codes = "";
};

std::ostream& operator<<(std::ostream& out, const SheetCase& c) {
  return out << c.name;
}

constexpr std::int16_t kLaser = 1, kFourInch = 4, kFiveInch = 5, kThreeAndAHalf = 6;
// The starter settings, Default page eject, with this label width.
SetupSettings with_label_width(std::int16_t choice) {
  return {7, 1, 0, choice, 1, 40, 4, 48};
}

std::vector<SheetCase> sheet_cases() {
  return {
      {"ThreeUpLaserLabelsOnAvery5160", "5160", kAvery5160, with_label_width(kLaser),
       "361x{Enter}"},
      {"TwoUpFourInchLabelsOnAvery5163", "Avery 5163", kAvery5163, with_label_width(kFourInch),
       "261x"},
      {"ThreeUpLaserLabelsOnAveryL7160", "L7160", kAveryL7160, with_label_width(kLaser),
       "361x{Enter}"},
      // At 8 lines an inch (ESC 0) and 12 characters (ESC M) each label is found all the same.
      // ESC A 20: lines 20/72 inch apart, wider than any usual spacing.
      {"LabelsAtAWideLineSpacingOnAveryL7160", "L7160", kAveryL7160, with_label_width(kLaser),
       "361x{Enter}",
       "\x1b"
       "A\x14"},
      {"EliteLabelsAtEightLinesAnInchOnAveryL7160", "L7160", kAveryL7160, with_label_width(kLaser),
       "361x{Enter}",
       "\x1b"
       "0\x1bM"},
      // Four-inch labels are wider than the 99.1 mm label: condensed to fit it.
      {"TwoUpFourInchLabelsOnAveryL7163", "l7163", kAveryL7163, with_label_width(kFourInch),
       "261x"},
      {"CustomLabelsOnAveryL7163", "L7163", kAveryL7163, with_label_width(kFiveInch),
       "C61x5{Enter}1.5{Enter}"},
      {"OneUpFiveInchLabelsOnAveryL7173", "L7173", kAveryL7173, with_label_width(kFiveInch),
       "161x"},
      {"TwoUpThreeAndAHalfInchLabelsOnAveryL7173", "L7173", kAveryL7173,
       with_label_width(kThreeAndAHalf), "261x"},
      // File cards with every piece of the record: ten lines each.
      {"ThreeByFiveCardsOnAvery5388", "5388", kAvery5388, with_label_width(kLaser), "6661x2"},
      {"SmallCardsOnA6", "Cardoro A6", kA6OnA4, with_label_width(kLaser), "6661x1"},
  };
}

class LabelSheets : public PdfCaseTest<SheetCase> {
 protected:
  Harness h;
  RenderedPdf pdf;
};

TEST_P(LabelSheets, EveryLabelOfAHundredRecordsIsInsideItsRectangleOnEverySheet) {
  const SheetCase& c = GetParam();
  install_names_file(h.dir(), hundred_records());
  h.write_file("SETUP.ZD0", encode_setup_file(c.settings));
  // Past the opening page and the notice that the names file is full, Print.
  h.type("xx6" + c.keys + "{Esc}");
  try {
    start_up(h.state);
  } catch (const Stop& stop) {
    FAIL() << "stopped: " << stop.message << "\n" << h.dump();
  }
  ASSERT_EQ(h.terminal.keys_left(), 0u) << h.dump();
  const std::string stream = c.codes + h.printer_sink.bytes;
  ASSERT_TRUE(h.printer_sink.layout.places_labels());
  {
    const RunEnvironment environment(h.printer_sink.layout);
    ASSERT_EQ(pdf.render(stream, "--labels '" + c.template_name + "'"), 0) << pdf.errors();
  }
  // What the placement changed is said once, however many labels it changed.
  std::set<std::string> said;
  std::istringstream errors(pdf.errors());
  for (std::string line; std::getline(errors, line);) EXPECT_TRUE(said.insert(line).second) << line;
  const Sheet& sheet = c.sheet;
  const int sheets = (kRecords + sheet.count() - 1) / sheet.count();
  ASSERT_EQ(pdf.page_count(), sheets);
  const PageSize size = pdf.page_size();
  EXPECT_NEAR(size.width, sheet.width, 0.5);
  EXPECT_NEAR(size.height, sheet.height, 0.5);

  // Each record's number is on one label, and a label holds one record.
  std::map<int, std::set<std::string>> numbers_on_label;
  for (const PdfWord& word : pdf.words()) {
    const double x = (word.x_min + word.x_max) / 2, y = (word.y_min + word.y_max) / 2;
    const int column = static_cast<int>(std::floor((x - sheet.x0) / sheet.dx));
    const int row = static_cast<int>(std::floor((y - sheet.y0) / sheet.dy));
    ASSERT_TRUE(column >= 0 && column < sheet.nx && row >= 0 && row < sheet.ny)
        << word.text << " on page " << word.page << " at " << word.x_min << ", " << word.y_min;
    const double left = sheet.x0 + column * sheet.dx + sheet.margin;
    const double top = sheet.y0 + row * sheet.dy + sheet.margin;
    const double right = sheet.x0 + column * sheet.dx + sheet.label_width - sheet.margin;
    const double bottom = sheet.y0 + row * sheet.dy + sheet.label_height - sheet.margin;
    EXPECT_GE(word.x_min, left - kSlack) << word.text << " on page " << word.page;
    EXPECT_LE(word.x_max, right + kSlack) << word.text << " on page " << word.page;
    EXPECT_GE(word.y_min, top - kSlack) << word.text << " on page " << word.page;
    EXPECT_LE(word.y_max, bottom + kSlack) << word.text << " on page " << word.page;
    const int label = (word.page - 1) * sheet.count() + row * sheet.nx + column;
    for (int n = kFirstNumber; n < kFirstNumber + kRecords; ++n) {
      if (word.text.find(std::to_string(n)) != std::string::npos)
        numbers_on_label[label].insert(std::to_string(n));
    }
  }
  EXPECT_EQ(numbers_on_label.size(), static_cast<std::size_t>(kRecords));
  for (const auto& [label, numbers] : numbers_on_label)
    EXPECT_EQ(numbers.size(), 1u) << "label " << label << " holds several records";
}

INSTANTIATE_TEST_SUITE_P(Templates, LabelSheets, ::testing::ValuesIn(sheet_cases()), CaseName());

}  // namespace
}  // namespace cardoro::testing
