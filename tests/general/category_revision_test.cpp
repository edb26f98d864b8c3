#include "general/category_revision.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>

#include "general_fixture.hpp"
#include "store/category_file.hpp"
#include "store/data_directory.hpp"
#include "support/fault_hooks.hpp"

namespace cardoro {
namespace {

using testing::Harness;
using testing::returns;

// The thirty positions: code and description of categories 1..15.
using Positions = std::array<std::string, 30>;

const Positions kCategories = {
    "A", "Alpha", "B", "Beta", "C", "Gamma", "D", "Delta", "E", "Epsilon",
    "F", "Phi",   "",  "",     "",  "",      "",  "",      "",  "",
    "",  "",      "",  "",     "",  "",      "",  "",      "Z", "Zeta",
};

// The file as the format gives it: every position left-justified in 15 bytes of blanks.
std::string category_bytes(const Positions& positions) {
  std::string bytes;
  for (const std::string& text : positions) bytes += text + std::string(15 - text.size(), ' ');
  return bytes;
}

// Category revision entered from the main menu, CATEGORY.ZD0 holding `file`.
struct Revision {
  Harness h;
  explicit Revision(std::string_view keys, const std::string& file = category_bytes(kCategories)) {
    h.write_file("CATEGORY.ZD0", file);
    load_category_table(h.state);
    h.state.SetupSettings = {7, 1, 0, 3, 1, 40, 4, 48};
    h.screen().set_colors(7, 1, 1);
    h.state.current_operation = 7;
    h.state.status_text = "Revise Categor";
    h.type(keys);
  }
  bool run() {
    return returns([&] { revise_categories(h.state); });
  }
};

TEST(CategoryRevision, TheScreenAsAUserSeesIt) {
  Revision revision("");
  EXPECT_FALSE(revision.run());
  const Harness& h = revision.h;
  EXPECT_EQ(h.text(7, 1, 25), " Category   Description  ");
  EXPECT_EQ(h.text(8, 1, 54), std::string(54, ' '));
  EXPECT_EQ(h.text(9, 1, 28), "    A       Alpha__________ ");
  EXPECT_EQ(h.text(13, 1, 28), "    E       Epsilon________ ");
  EXPECT_EQ(h.text(15, 1, 28), "    _       _______________ ");
  EXPECT_EQ(h.text(23, 1, 28), "    Z       Zeta___________ ");
  EXPECT_EQ(h.colors(9, 5), std::make_pair(0, 7)) << "the cursor on the first code";
  EXPECT_EQ(h.colors(9, 13), std::make_pair(7, 1));
  EXPECT_EQ(h.text(9, 60, 19), "  F1          F2   ");
  EXPECT_EQ(h.text(10, 60, 19), " Quit        Update");
  EXPECT_EQ(h.text(12, 60, 19), std::string(19, ' '));
  EXPECT_EQ(h.text(25, 1, 16), "Revise Categor  ");
  EXPECT_TRUE(h.state.editor.form_mode);
}

TEST(CategoryRevision, EditsAndMovesAreSavedWithUpdate) {
  const auto changed = [](std::initializer_list<std::pair<int, const char*>> changes) {
    Positions positions = kCategories;
    for (const auto& [position, text] : changes) positions[position - 1] = text;
    return positions;
  };
  const struct {
    const char* keys;
    Positions saved;
  } cases[] = {
      // Enter on an untouched field drops all of it; Up and Down keep it.
      {"{Enter}{F2}", changed({{1, ""}})},
      {"A{Enter}{F2}", changed({{2, ""}})},
      {"{Down}{Up}{F2}", kCategories},
      // Typing a code ends the field and goes on to the description of the same row.
      {"{Down}{Down}X{F2}", changed({{5, "X"}})},
      {"{Down}{Down}Xy{F2}", changed({{5, "X"}, {6, "yamma"}})},
      // Up from a description goes to the code of the row above, Down to the row below.
      {"{Down*4}E{Up}Q{F2}", changed({{7, "Q"}})},
      {"{Down*4}E{Down}Q{F2}", changed({{11, "Q"}})},
      // On the first row Up has no row to go to, so it moves on like Enter, keeping the text.
      {"{Up}Q{F2}", changed({{2, "Qlpha"}})},
      {"A{Up}Q{F2}", changed({{3, "Q"}})},
      // So has Down on the code of the last row.
      {"{Down*14}{Down}Q{F2}", changed({{30, "Qeta"}})},
      // The rest of a description is dropped from the cursor on by Enter.
      {"AOmega{Enter}{F2}", changed({{2, "Omega"}})},
      // Update saves the earlier change and what the current field holds.
      {"AOmega{Enter}BBx{F2}", changed({{2, "Omega"}, {4, "Bxta"}})},
      {"AABCDEFGHIJKLMNO{F2}", changed({{2, "ABCDEFGHIJKLMNO"}})},
      {"AABCDEFGHIJKLMNO{Enter}{F2}", changed({{2, "ABCDEFGHIJKLMNO"}})},
      {"A  a b{F2}", changed({{2, "  a b"}})},
      // Leaving the last description forward saves.
      {"{Down}x{Down*13}Z{Down}", changed({{3, "x"}})},
      {"{Down}x{Down*13}Z{Enter}", changed({{3, "x"}, {30, ""}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Revision revision(c.keys);
    EXPECT_TRUE(revision.run());
    EXPECT_EQ(revision.h.file("CATEGORY.ZD0"), category_bytes(c.saved));
    EXPECT_FALSE(revision.h.state.editor.form_mode);
    EXPECT_EQ(revision.h.row(7), std::string(80, ' ')) << "the screen is cleared";
    EXPECT_EQ(revision.h.terminal.beeps(), 0);
  }
}

TEST(CategoryRevision, UpAndDownFromADescriptionLandOnACode) {
  const struct {
    const char* keys;
    int row;
    const char* code;
  } cases[] = {
      {"{Down*4}E{Up}", 12, "D"},    // from category 5 to the code of category 4
      {"{Down*4}E{Down}", 14, "F"},  // from category 5 to the code of category 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Revision revision(c.keys);
    EXPECT_FALSE(revision.run());
    EXPECT_EQ(revision.h.colors(c.row, 5), std::make_pair(0, 7)) << "the cursor cell";
    EXPECT_EQ(revision.h.text(c.row, 5, 1), c.code);
    EXPECT_EQ(revision.h.colors(13, 13), std::make_pair(7, 1)) << "no cursor left behind";
  }
}

TEST(CategoryRevision, QuitThrowsAwayEveryChange) {
  // Two bytes past the 450 that are read: they stay only if nothing is written.
  const std::string file = category_bytes(kCategories) + "\r\n";
  for (const char* quit : {"{F1}", "{Esc}"}) {
    SCOPED_TRACE(quit);
    Revision revision(std::string("AOmega{Enter}BBig{Enter}CCold") + quit, file);
    EXPECT_TRUE(revision.run());
    EXPECT_EQ(revision.h.file("CATEGORY.ZD0"), file);
    const CategoryTable& table = revision.h.state.CategoryTable;
    EXPECT_EQ(table.description(1), "Alpha");
    EXPECT_EQ(table.description(2), "Beta");
    EXPECT_EQ(table.description(3), "Gamma");
    EXPECT_FALSE(revision.h.state.editor.form_mode);
    EXPECT_EQ(revision.h.row(9), std::string(80, ' ')) << "the screen is cleared";
  }
}

TEST(CategoryRevision, AFailedWriteStopsAndKeepsTheOldFile) {
  Revision revision("AOmega{F2}");
  revision.h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 1, ENOSPC));
  EXPECT_EQ(testing::stop_message([&] { revise_categories(revision.h.state); }),
            "Disk full (CATEGORY.ZD0)");
  EXPECT_EQ(revision.h.file("CATEGORY.ZD0"), category_bytes(kCategories));
}

}  // namespace
}  // namespace cardoro
