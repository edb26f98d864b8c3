// The run's layout through the environment of a --print-to command: what the screen program
// writes, the renderer reads back, and a hand-set or damaged variable is refused with its name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "paper/run_layout.hpp"

namespace cardoro::paper {
namespace {

using Variables = std::map<std::string, std::string>;

// Stands in for the process environment with a map: the lookup gives null for an absent name and
// the stored text for one that is set, so an unset variable and an empty one stay distinct. The
// pointers it returns lead into `variables`, which must stay unchanged while the layout is read.
RunLayout read_from(const Variables& variables, std::string& problem) {
  return read_run_layout(
      [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
      },
      problem);
}

Variables written(const RunLayout& layout) {
  Variables variables;
  for (const auto& [name, value] : run_layout_environment(layout)) variables[name] = value;
  return variables;
}

// A layout that reads back without a problem, the base for the damaged cases: labels 24 wide at a
// pitch of 27, and 4 lines in rows of 6, so nothing overlaps until a case changes one variable.
RunLayout laser_labels() {
  return {RunFormat::Labels, 3, 24, 27, 1, 4, 6, ""};
}

TEST(RunLayout, WhatTheProgramWritesReadsBackTheSame) {
  // The numbers within each layout all differ, so two fields swapped on the way out or back would
  // show.
  const RunLayout cards{RunFormat::FileCards, 1, 38, 45, 7, 10, 18, "3x5"};
  for (const RunLayout& layout : {laser_labels(), cards}) {
    std::string problem;
    const RunLayout read = read_from(written(layout), problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(read.format, layout.format);
    EXPECT_EQ(read.across, layout.across);
    EXPECT_EQ(read.width, layout.width);
    EXPECT_EQ(read.pitch, layout.pitch);
    EXPECT_EQ(read.left_margin, layout.left_margin);
    EXPECT_EQ(read.lines, layout.lines);
    EXPECT_EQ(read.row_lines, layout.row_lines);
    EXPECT_EQ(read.card_size, layout.card_size);
  }
  // A format without labels says only its name.
  RunLayout book;
  book.format = RunFormat::AddressBook;
  // Compares the whole map, so a label variable written for this format would fail here too.
  EXPECT_EQ(written(book), (Variables{{"CARDORO_PRINT_FORMAT", "address-book"}}));
  std::string problem;
  EXPECT_EQ(read_from(written(book), problem).format, RunFormat::AddressBook);
}

TEST(RunLayout, AMissingOrDamagedVariableIsRefusedByName) {
  struct Case {
    const char* name;
    const char* value;  // null: taken away
    const char* problem;
  };
  // The value of twenty nines is too large for a 64-bit integer and must be refused, not wrapped
  // into range. The pitch of 20 and the 3 row lines fail only against the base's width of 24 and
  // its 4 lines.
  const std::vector<Case> cases = {
      {"CARDORO_PRINT_FORMAT", nullptr,
       "CARDORO_PRINT_FORMAT is not set: the run was not sent by cardoro --print-to"},
      {"CARDORO_PRINT_FORMAT", "stickers", "CARDORO_PRINT_FORMAT names no format of cardoro"},
      {"CARDORO_LABELS_ACROSS", "0", "CARDORO_LABELS_ACROSS needs a whole number from 1 to 10"},
      {"CARDORO_LABELS_ACROSS", "", "CARDORO_LABELS_ACROSS needs a whole number from 1 to 10"},
      {"CARDORO_LABEL_WIDTH", "24.5", "CARDORO_LABEL_WIDTH needs a whole number from 1 to 1000"},
      {"CARDORO_LABEL_WIDTH", "99999999999999999999",
       "CARDORO_LABEL_WIDTH needs a whole number from 1 to 1000"},
      {"CARDORO_LEFT_MARGIN", "-1", "CARDORO_LEFT_MARGIN needs a whole number from 0 to 1000"},
      {"CARDORO_LABEL_LINES", nullptr, "CARDORO_LABEL_LINES needs a whole number from 1 to 1000"},
      {"CARDORO_LABEL_PITCH", "20",
       "CARDORO_LABEL_PITCH is less than CARDORO_LABEL_WIDTH: the labels would overlap"},
      {"CARDORO_ROW_LINES", "3",
       "CARDORO_ROW_LINES is less than CARDORO_LABEL_LINES: the rows would overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + (c.value ? c.value : "(unset)"));
    Variables variables = written(laser_labels());
    if (c.value == nullptr)
      variables.erase(c.name);
    else
      variables[c.name] = c.value;
    std::string problem;
    // One bad variable makes the whole layout Unknown, even when the format itself was readable.
    EXPECT_EQ(read_from(variables, problem).format, RunFormat::Unknown);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace cardoro::paper
