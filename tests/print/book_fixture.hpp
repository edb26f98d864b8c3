// The address book's sheet as the layout rules draw it, for the expected lines of the printed book
// and of its preview: a left margin, a frame of dots, two pages of W characters with S blanks
// between them and S - 1 blanks between each page and the frame.
#pragma once

#include <string>
#include <vector>

#include "print_fixture.hpp"
#include "state/which_data.hpp"

namespace cardoro::testing {

using Lines = std::vector<std::string>;

struct Sheet {
  int margin;
  int width;  // W
  int gap;    // S

  // Both pages of one line; each text is padded to W.
  std::string row(const std::string& left, const std::string& right) const {
    return spaces(margin) + "." + spaces(gap - 1) + pad(left, width) + spaces(gap) +
           pad(right, width) + spaces(gap - 1) + ".";
  }
  // A frame line: the edges joined by dots or by blanks, as long as a row.
  std::string frame(char fill) const {
    return spaces(margin) + "." + std::string(2 * width + 3 * gap - 2, fill) + ".";
  }
  // Page 7 of a 30-wide page: 12 blanks, "- 7 -".
  std::string footer(int page) const {
    return spaces(width / 2 - 3) + "- " + std::to_string(page) + " -";
  }
  Lines top() const { return {frame('.'), frame(' '), frame(' ')}; }
  Lines bottom(int left_page, int right_page) const {
    return {frame(' '), row(footer(left_page), footer(right_page)), frame(' '), frame('.')};
  }
  // A whole side: the top of the frame, the rows, the footers and the bottom.
  Lines side(const Lines& rows, int left_page, int right_page) const {
    Lines out = top();
    out.insert(out.end(), rows.begin(), rows.end());
    for (const std::string& l : bottom(left_page, right_page)) out.push_back(l);
    return out;
  }
  std::string blank_row() const { return row("", ""); }
  // The cover of a book of 8 lines per page: the title two blanks into the right page on the
  // tenth line, the date 15 blanks in on the thirteenth, 15 lines in all like a side.
  Lines cover(const std::string& title, const std::string& date) const {
    Lines out = {frame('.')};
    for (int n = 0; n < 8; ++n) out.push_back(frame(' '));
    out.push_back(row("", "  " + title));
    out.push_back(frame(' '));
    out.push_back(frame(' '));
    out.push_back(row("", spaces(15) + date));
    out.push_back(frame(' '));
    out.push_back(frame('.'));
    return out;
  }
};

// An entry's line below its first: one blank further in.
inline std::string below(const std::string& text) {
  return " " + text;
}

// The lines as the printer receives them.
inline std::string printed_lines(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += line(l);
  return out;
}

struct BookTest : PrintTest {
  void SetUp() override {
    PrintTest::SetUp();
    // Page eject "Default", left margin 1, 30-wide pages 2 apart, 8 lines per page.
    h.state.SetupSettings = {7, 1, 0, 2, 1, 30, 2, 8};
    h.state.status_text = "Print, Address Book";
  }
  void use_book(int which_data, int lines_per_page = 8) {
    h.state.print_format = 4;
    h.state.which_data = which_data;
    h.state.excluded_type = which_data <= which_data::kPhoneNameAddress ? "n" : "";
    h.state.SetupSettings.text_lines_per_page = static_cast<std::int16_t>(lines_per_page);
  }
  // Firms 1..n, each with an 8-character phone.
  void add_firms(int n) {
    for (int i = 1; i <= n; ++i) add_business("F" + std::to_string(i), firm(i), {}, phone(i));
  }
  static std::string firm(int i) { return "Firm " + std::to_string(i); }
  static std::string phone(int i) { return "555-" + std::to_string(1000 + i); }
  // Firm i on a 30-wide page: the name, a dot leader and the phone at the right edge.
  static std::string firm_entry(int i) {
    const std::string name = firm(i);
    return name + std::string(30 - name.size() - 8, '.') + phone(i);
  }
};

}  // namespace cardoro::testing
