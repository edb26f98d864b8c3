#include "store/help_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// The pages the help viewer is asked for, by the dialogue that opens them: its first page and
// how many pages follow from it (a menu's F1, F2, ...; the guide's pages 1 to 14).
struct OpenedPages {
  const char* opened_from;
  int first_page;
  int page_count;
};

constexpr OpenedPages kOpenedPages[] = {
    {"Type menu", 1, 3},         {"Selection menu", 4, 8},   {"Format menu", 13, 8},
    {"Setup menu", 21, 1},       {"Page Eject menu", 22, 1}, {"Label Width menu", 24, 1},
    {"Card Size menu", 25, 1},   {"Main Menu", 26, 9},       {"States/Area Codes", 35, 6},
    {"the Help guide", 50, 14},  {"names file full", 68, 1}, {"Vary Color menu", 69, 1},
    {"Sequence menu", 70, 1},    {"Paper menu", 71, 1},      {"opening page", 72, 1},
    {"Print Pages menu", 75, 1}, {"Which Data menu", 77, 6},
};

const OpenedPages* opener_of(int page) {
  for (const auto& opened : kOpenedPages)
    if (page >= opened.first_page && page < opened.first_page + opened.page_count) return &opened;
  return nullptr;
}

std::vector<std::string> lines_of(std::string_view file, int page) {
  const std::string record = page_of(file, page);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < static_cast<std::size_t>(help_page_lines); ++k)
    lines.push_back(record.substr(k * help_line_length, help_line_length));
  return lines;
}

TEST(CompiledHelpFile, EveryPageTheProgramOpensHasTextAndNoOtherPageHasAny) {
  const std::string file = built_help_file();
  const int pages = static_cast<int>(file.size() / help_file_record_length);
  for (int page = 1; page <= pages; ++page) {
    const auto lines = lines_of(file, page);
    const auto text_lines = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return !is_blank(line); });
    if (const OpenedPages* opened = opener_of(page)) {
      EXPECT_GE(text_lines, 5) << "page " << page << " of the " << opened->opened_from;
    } else {
      EXPECT_EQ(text_lines, 0) << "page " << page << " is never opened";
    }
  }
}

// Backspace in the guide goes one page back, so each page says which step of the tour it is.
TEST(CompiledHelpFile, GuidePagesNameTheirStepsInTheOrderOfTheTour) {
  const std::string file = built_help_file();
  for (int step = 1; step <= 14; ++step) {
    const std::string first_line = lines_of(file, 49 + step)[0];
    EXPECT_TRUE(first_line.starts_with(std::to_string(step) + ". "))
        << "page " << 49 + step << ": " << first_line;
  }
}

// Each state page lists its half of the alphabet, once each. Every state's code begins with the
// first letter of its name, so a code beside a name of another letter is a misplaced entry.
TEST(CompiledHelpFile, StatePagesGiveEveryStateAndDcOnceWithItsCode) {
  const std::string file = built_help_file();
  const std::regex entry("(?:^| )([A-Z]{2}) ([A-Z])");
  struct Case {
    int page;
    std::set<std::string> codes;
  };
  const std::vector<Case> cases = {
      {35, {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID",
            "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT"}},
      {36, {"NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
            "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"}},
  };
  for (const auto& c : cases) {
    std::multiset<std::string> found;
    for (const std::string& line : lines_of(file, c.page)) {
      for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
        const std::string code = (*it)[1];
        found.insert(code);
        EXPECT_EQ(code[0], (*it)[2].str()[0]) << "page " << c.page << ": " << line;
      }
    }
    EXPECT_EQ(found, std::multiset<std::string>(c.codes.begin(), c.codes.end()))
        << "page " << c.page;
  }
}

// Until 1995 every area code had 0 or 1 as its middle digit, and by then all of them were in
// service, apart from the service numbers N11 and the non-geographic N00 and 710. So each range
// page must list exactly these codes, ascending, each with a state or province.
TEST(CompiledHelpFile, AreaCodePagesListEveryCodeOfTheirRangeWithItsStateOrProvince) {
  const std::string file = built_help_file();
  const std::set<std::string> places = {
      "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
      "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
      "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
      "VT", "VA", "WA", "WV", "WI", "WY", "AB", "BC", "MB", "NB", "NF", "NS", "ON", "QC", "SK",
      // 809 served Bermuda and the Caribbean: a footnote mark, explained under the table.
      "*"};
  const std::regex entry("(?:^| )([2-9][0-9][0-9])([A-Z]{2}|\\*)(?= |$)");
  struct Case {
    int page;
    int lowest;
    int highest;
  };
  for (const Case c :
       {Case{37, 1, 399}, Case{38, 400, 599}, Case{39, 600, 799}, Case{40, 800, 999}}) {
    std::vector<int> expected;
    for (int code = c.lowest; code <= c.highest; ++code) {
      const int middle = code / 10 % 10, last = code % 10;
      const bool in_service = code >= 200 && (middle == 0 || middle == 1) &&
                              !(last == 0 && middle == 0) && !(middle == 1 && last == 1) &&
                              code != 710;
      if (in_service) expected.push_back(code);
    }
    std::vector<int> listed;
    for (const std::string& line : lines_of(file, c.page)) {
      for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
        listed.push_back(std::stoi((*it)[1]));
        EXPECT_TRUE(places.contains((*it)[2])) << "page " << c.page << ": " << (*it)[0];
      }
    }
    EXPECT_EQ(listed, expected) << "page " << c.page;
  }
}

// Each range page reads alone: it says what its table is, and spells out every province it
// names, in a list whose entries are parted as the other pages part theirs.
TEST(CompiledHelpFile, AreaCodePagesHaveTheirTitleAndSpellOutTheirProvinces) {
  const std::string file = built_help_file();
  const std::map<std::string, std::string> provinces = {
      {"AB", "Alberta"},      {"BC", "British Columbia"}, {"MB", "Manitoba"},
      {"NB", "N. Brunswick"}, {"NF", "Newfoundland"},     {"NS", "Nova Scotia"},
      {"ON", "Ontario"},      {"QC", "Quebec"},           {"SK", "Saskatchewan"}};
  const std::regex entry("[2-9][0-9][0-9]([A-Z]{2})(?= |$)");
  for (int page = 37; page <= 40; ++page) {
    const std::vector<std::string> lines = lines_of(file, page);
    EXPECT_EQ(lines[0], padded("Area code + state/province before 1995")) << "page " << page;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
      const auto province = provinces.find((*it)[1]);
      if (province == provinces.end()) continue;
      const std::string spelled = province->first + " " + province->second;
      const std::size_t at = text.find(spelled);
      ASSERT_NE(at, std::string::npos) << "page " << page << ": " << spelled;
      // The first of its line, or after a comma or a semicolon.
      EXPECT_TRUE(at == 0 || text[at - 1] == '\n' ||
                  (at >= 2 && (text.substr(at - 2, 2) == ", " || text.substr(at - 2, 2) == "; ")))
          << "page " << page << ": " << spelled;
    }
  }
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
       {"100", "deleted", "Delete", "Add", "Model", "second names file", "cardoro --new"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
}

// A page's lines without their padding, each ended by "\n", so that a phrase may run over a line.
std::string page_text(std::string_view file, int page) {
  std::string text;
  for (const std::string& line : lines_of(file, page))
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  return text;
}

// Enter drops the text from the cursor on (the letter under the cursor too), so Enter on an
// untouched field empties it; only Enter and the vertical arrows leave a line of a form; and the
// Custom page eject has no way back but a new TOF value. The pages of those screens must say so
// rather than promise that Enter moves on or keeps a value.
TEST(CompiledHelpFile, PagesTellWhatEnterReallyDoesOnTheirScreen) {
  const std::string file = built_help_file();
  const struct {
    int page;
    const char* screen;
    const char* warning;
  } cases[] = {
      {27, "Change", "Enter there\nempties"},
      {32, "Revise Categories", "Enter empties a field\nfrom the cursor on"},
      {52, "the guide's typing step",
       "Enter ends the line and\ndrops the letter under the cursor and\nall after it"},
      {57, "the guide's Change step", "Enter at the start of\na line empties it"},
      {22, "Page Eject", "typed anew as TOF value"},
      // The code page's down and up arrows.
      {26, "Add", "Enter, \x19 and \x18 move between lines,\n\x1b \x1a in a line"},
  };
  for (const auto& c : cases) {
    const std::string text = page_text(file, c.page);
    EXPECT_NE(text.find(c.warning), std::string::npos)
        << "page " << c.page << " of " << c.screen << ":\n"
        << text;
  }
  EXPECT_EQ(page_of(file, 22).find("keeps the highlighted"), std::string::npos)
      << "Enter on Custom asks the value again";
  EXPECT_EQ(page_text(file, 26).find("Enter or the arrows"), std::string::npos)
      << "left and right move inside a line of the form";
  EXPECT_EQ(page_text(file, 52).find("right of the cursor"), std::string::npos)
      << "the letter under the cursor goes too";
}

// What the pages say about searching, printing and saving, against what the program does: a "*"
// search looks only into the index key, which holds a person's last name and the first word of
// the first name; a notecard chosen by its record number is printed by every format (a label
// shows "*" and its key), only the searches leave notecards out; the Notecards item hands every
// notecard to Print, so Setup Printer would send the numbers of all of them; the address book asks
// its questions before the printer check; and going on past the last category description saves
// the table as F2 does.
TEST(CompiledHelpFile, PagesTellWhatSearchingPrintingAndSavingReallyDo) {
  const std::string file = built_help_file();
  const struct {
    int page;
    const char* screen;
    const char* says;
    const char* wrong;  // what the page must not say, or nullptr
  } cases[] = {
      {4, "Last Name/Key", "anywhere in the key (last\nname and a first name's first word)",
       "key and\nfirst name"},
      {60, "the guide's labels step", "notecard only by Rec#: * and its key",
       "notecards never go on labels"},
      {5, "Record Number", "notecards too", nullptr},
      {13, "1 Up Labels", "searches leave\nnotecards out", "notecards are\nleft out"},
      {14, "2 Up Labels", "searches skip notecards", "notecards are left out"},
      {19, "Custom Labels", "searches leave\nnotecards out", "notecards are\nleft out"},
      {77, "Telephone/Name", "Searches\nleave notecards out of books", "Notecards\nare left out"},
      {78, "Name/Address", "Searches leave notecards out\nof books", "Notecards are left out"},
      {79, "Phone/Name/Address", "Searches leave\nnotecards out of books",
       "Notecards are left out"},
      {10, "Notecards", "Print takes them all", "Choose one\nfor Setup Printer"},
      {31, "Print", "The Address Book asks\nits own first", nullptr},
      {59, "the guide's printing step", "(the Address Book asks\nits own first)", nullptr},
      {32, "Revise Categories", "going on past the 15th description,\nsaves all", nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = page_text(file, c.page);
    EXPECT_NE(text.find(c.says), std::string::npos)
        << "page " << c.page << " of " << c.screen << ":\n"
        << text;
    if (c.wrong != nullptr) {
      EXPECT_EQ(text.find(c.wrong), std::string::npos)
          << "page " << c.page << " of " << c.screen << ":\n"
          << text;
    }
  }
}

TEST(ReadHelpPage, UsesTheBuiltInCopyWhenTheDirectoryHasNone) {
  Harness h;
  const HelpPage lines = read_help_page(h.data_dir(), 72);
  EXPECT_EQ(joined(lines), page_of(builtin_help_file(), 72));
  EXPECT_TRUE(lines[0].starts_with("Welcome to Cardoro"));
  EXPECT_TRUE(is_blank(joined(read_help_page(h.data_dir(), 12)))) << "a page never opened";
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
