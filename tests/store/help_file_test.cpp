#include "store/help_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/data_directory.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

// The build writes HELP.ZD1 beside the binary.
std::string built_help_file() {
  const auto path = std::filesystem::path(CARDORO_BINARY).parent_path() / help_file_name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string page_of(std::string_view file, int page) {
  return std::string(file.substr((page - 1) * help_file_record_length, help_file_record_length));
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string joined(const HelpPage& lines) {
  std::string out;
  for (const auto& line : lines) out += line;
  return out;
}

// A line of 38 bytes: the text padded with blanks.
std::string padded(std::string text) {
  text.resize(help_line_length, ' ');
  return text;
}

TEST(CompiledHelpFile, HoldsWholePagesOfPaddedLinesWithoutLineEnds) {
  const std::string file = built_help_file();
  ASSERT_EQ(file.size() % help_file_record_length, 0u);
  EXPECT_GE(file.size() / help_file_record_length, 82u);
  EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(builtin_help_file(), file) << "the built-in copy must be the file the build wrote";
}

TEST(CompiledHelpFile, OnlyTheOpeningPageAndTheFullNoticeAreWrittenSoFar) {
  const std::string file = built_help_file();
  const int pages = static_cast<int>(file.size() / help_file_record_length);
  for (int page = 1; page <= pages; ++page) {
    const bool written = page == 68 || page == 72;
    EXPECT_EQ(!is_blank(page_of(file, page)), written) << "page " << page;
  }
  // Each page starts at 342 x (n - 1) with its first line.
  EXPECT_TRUE(page_of(file, 72).starts_with("Welcome to Cardoro"));
  EXPECT_TRUE(page_of(file, 68).starts_with("The names file holds"));
}

TEST(CompiledHelpFile, OpeningPageTellsHowToMoveAround) {
  const std::string page = page_of(built_help_file(), 72);
  for (const char* word :
       {"personal", "business", "notecards", "categories", "searches", "labels", "address book",
        "lists", "number", "first letter", "arrow", "Enter", "Esc", "Q", "F1", "Main Menu"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

TEST(CompiledHelpFile, FullNoticeSaysHowToMakeRoom) {
  const std::string page = page_of(built_help_file(), 68);
  for (const char* word :
       {"100", "delete", "deleted slot", "Add", "second names file", "directory"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

TEST(ReadHelpPage, UsesTheBuiltInCopyWhenTheDirectoryHasNone) {
  Harness h;
  const HelpPage lines = read_help_page(h.data_dir(), 72);
  EXPECT_EQ(joined(lines), page_of(builtin_help_file(), 72));
  EXPECT_TRUE(lines[0].starts_with("Welcome to Cardoro"));
  EXPECT_TRUE(is_blank(joined(read_help_page(h.data_dir(), 1))));
  EXPECT_FALSE(h.has_file(help_file_name)) << "reading must not install a help file";
}

TEST(ReadHelpPage, PrefersTheDirectorysOwnHelpFile) {
  Harness h;
  std::string file(72 * help_file_record_length, ' ');
  file.replace(71 * help_file_record_length + help_line_length, 10, "Local help");
  h.write_file(help_file_name, file);

  const HelpPage lines = read_help_page(h.data_dir(), 72);
  EXPECT_EQ(lines[0], padded(""));
  EXPECT_EQ(lines[1], padded("Local help"));
}

// One and a half pages: page 1 holds lines "A..." to "I...", page 2 breaks off after 100 bytes,
// in the middle of its third line.
std::string short_help_file() {
  std::string file;
  for (char letter = 'A'; letter <= 'I'; ++letter) file += std::string(help_line_length, letter);
  file += std::string(help_line_length, 'j') + std::string(help_line_length, 'k');
  file += std::string(100 - 2 * help_line_length, 'l');
  return file;
}

TEST(ReadHelpPage, GivesBlankLinesWhereTheFileHasNothing) {
  struct Case {
    std::string file;
    int page;
    HelpPage expected;
  };
  const std::string blank = padded("");
  const HelpPage all_blank = {blank, blank, blank, blank, blank, blank, blank, blank, blank};
  HelpPage first_page;
  for (int k = 0; k < help_page_lines; ++k)
    first_page[k] = std::string(help_line_length, static_cast<char>('A' + k));
  HelpPage cut_page = all_blank;
  cut_page[0] = std::string(help_line_length, 'j');
  cut_page[1] = std::string(help_line_length, 'k');
  cut_page[2] = padded(std::string(24, 'l'));

  const std::string cut = short_help_file();
  // An empty file is still the directory's file: the built-in copy does not stand in for it.
  const std::vector<Case> cases = {
      {cut, 1, first_page}, {cut, 2, cut_page},   {cut, 3, all_blank},
      {cut, 0, all_blank},  {cut, -4, all_blank}, {"", 72, all_blank},
  };
  for (const auto& c : cases) {
    Harness h;
    h.write_file(help_file_name, c.file);
    EXPECT_EQ(read_help_page(h.data_dir(), c.page), c.expected)
        << c.file.size() << "-byte file, page " << c.page;
  }
}

TEST(ReadHelpPage, ReturnsControlBytesExactlyAsStored) {
  Harness h;
  const std::string line = padded(std::string("\x1b[2J\0\r\n\x07\xff", 9) + "  ");
  std::string file(2 * help_file_record_length, ' ');
  file.replace(help_file_record_length, help_line_length, line);
  file.replace(help_file_record_length + 8 * help_line_length, 3, "\x1b[m");
  h.write_file(help_file_name, file);

  const HelpPage lines = read_help_page(h.data_dir(), 2);
  EXPECT_EQ(lines[0], line);
  EXPECT_EQ(lines[8], padded("\x1b[m"));
}

TEST(ReadHelpPage, AnUnreadableHelpFileStopsWithItsCondition) {
  Harness h;
  ASSERT_EQ(::mkdir((h.dir() + "/" + help_file_name).c_str(), 0755), 0);
  try {
    read_help_page(h.data_dir(), 72);
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Is a directory (HELP.ZD1)");
  }
}

}  // namespace
}  // namespace cardoro
