/*
 * Carries a RunLayout between two processes as environment variables: one half writes the layout
 * out as names and values, the other looks the values up and checks them. Both halves share the
 * name constants and the format table, so a change there reaches writer and reader together. The
 * reader fills in the format last, so a failed read gives a layout that is still Unknown, with the
 * reason in `problem`.
 */
#include "paper/run_layout.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace cardoro::paper {

namespace {

constexpr const char* kFormat = "CARDORO_PRINT_FORMAT";
constexpr const char* kAcross = "CARDORO_LABELS_ACROSS";
constexpr const char* kWidth = "CARDORO_LABEL_WIDTH";
constexpr const char* kPitch = "CARDORO_LABEL_PITCH";
constexpr const char* kMargin = "CARDORO_LEFT_MARGIN";
constexpr const char* kLines = "CARDORO_LABEL_LINES";
constexpr const char* kRowLines = "CARDORO_ROW_LINES";
constexpr const char* kCardSize = "CARDORO_CARD_SIZE";

struct FormatName {
  RunFormat format;
  std::string_view name;
};
// Searched by format when writing and by name when reading. Unknown has no row, so writing it
// gives no variables at all.
constexpr std::array<FormatName, 5> kFormatNames = {{
    {RunFormat::Labels, "labels"},
    {RunFormat::FileCards, "file-cards"},
    {RunFormat::AddressBook, "address-book"},
    {RunFormat::PageSize, "page-size"},
    {RunFormat::SetupPrinter, "setup-printer"},
}};

// The widest line the screen program prints is a book line of a few hundred characters; a
// label run's numbers stay far below these bounds, which keep a hand-set variable from asking
// the renderer for absurd sheets.
constexpr int kMostCharacters = 1000;
constexpr int kMostLines = 1000;
constexpr int kMostAcross = 10;

// from_chars takes no leading blank or plus sign, and the comparison with the end refuses
// leftovers such as the x of "12x". `value` is written before its range is checked: "5000" against
// a limit of 1000 returns false but leaves 5000 behind.
bool read_number(const char* text, int lowest, int highest, int& value) {
  if (text == nullptr) return false;
  const std::string_view digits(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && value >= lowest &&
         value <= highest;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> run_layout_environment(const RunLayout& layout) {
  std::vector<std::pair<std::string, std::string>> variables;
  for (const FormatName& entry : kFormatNames) {
    if (entry.format == layout.format) variables.emplace_back(kFormat, std::string(entry.name));
  }
  if (!layout.places_labels()) return variables;
  variables.emplace_back(kAcross, std::to_string(layout.across));
  variables.emplace_back(kWidth, std::to_string(layout.width));
  variables.emplace_back(kPitch, std::to_string(layout.pitch));
  variables.emplace_back(kMargin, std::to_string(layout.left_margin));
  variables.emplace_back(kLines, std::to_string(layout.lines));
  variables.emplace_back(kRowLines, std::to_string(layout.row_lines));
  if (!layout.card_size.empty()) variables.emplace_back(kCardSize, layout.card_size);
  return variables;
}

const std::vector<std::string>& run_layout_variable_names() {
  // A variable added to run_layout_environment must be added here too, or an earlier run's value
  // could linger.
  static const std::vector<std::string> names = {kFormat, kAcross, kWidth,    kPitch,
                                                 kMargin, kLines,  kRowLines, kCardSize};
  return names;
}

RunLayout read_run_layout(const std::function<const char*(const char*)>& lookup,
                          std::string& problem) {
  RunLayout layout;
  problem.clear();
  const char* format = lookup(kFormat);
  if (format == nullptr) {
    problem = std::string(kFormat) + " is not set: the run was not sent by cardoro --print-to";
    return layout;
  }
  RunFormat named = RunFormat::Unknown;
  for (const FormatName& entry : kFormatNames) {
    if (entry.name == format) named = entry.format;
  }
  if (named == RunFormat::Unknown) {
    problem = std::string(kFormat) + " names no format of cardoro";
    return layout;
  }
  // The other formats succeed on their name alone; their numbers stay 0 and any geometry variables
  // are ignored.
  if (named != RunFormat::Labels && named != RunFormat::FileCards) {
    layout.format = named;
    return layout;
  }
  struct Field {
    const char* name;
    int lowest;
    int highest;
    int* value;
  };
  const std::array<Field, 6> fields = {{
      {kAcross, 1, kMostAcross, &layout.across},
      {kWidth, 1, kMostCharacters, &layout.width},
      {kPitch, 1, kMostCharacters, &layout.pitch},
      {kMargin, 0, kMostCharacters, &layout.left_margin},
      {kLines, 1, kMostLines, &layout.lines},
      {kRowLines, 1, kMostLines, &layout.row_lines},
  }};
  for (const Field& field : fields) {
    if (!read_number(lookup(field.name), field.lowest, field.highest, *field.value)) {
      problem = std::string(field.name) + " needs a whole number from " +
                std::to_string(field.lowest) + " to " + std::to_string(field.highest);
      // A fresh layout, because the fields read so far, and perhaps the refused number itself, are
      // already stored in `layout`.
      return RunLayout{};
    }
  }
  // Pitch matters only between neighbours: width 35 with pitch 34 is refused for two across but
  // accepted for one. Equal values pass, as the labels then just touch.
  if (layout.across > 1 && layout.pitch < layout.width) {
    problem = std::string(kPitch) + " is less than " + kWidth + ": the labels would overlap";
    return RunLayout{};
  }
  if (layout.row_lines < layout.lines) {
    problem = std::string(kRowLines) + " is less than " + kLines + ": the rows would overlap";
    return RunLayout{};
  }
  // Optional, as the writer leaves out an empty size.
  if (const char* size = lookup(kCardSize)) layout.card_size = size;
  layout.format = named;
  return layout;
}

}  // namespace cardoro::paper
