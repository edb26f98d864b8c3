// The program-wide state: every variable the dialogues share, held in one object.
//
// This header is a leaf: it includes no other header of the program but core/stop.hpp, itself a
// leaf, so every folder may include it. The services (screen, clock, printer, data directory) are
// reached through the pointers below; their interfaces live in ui/ and store/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/stop.hpp"

namespace cardoro {

class ScreenConsole;
class PrinterStream;
class DataDirectory;

// The names file holds at most this many slots.
inline constexpr int names_file_capacity = 100;

// Character constants (code page 437).
inline constexpr char cursor_left_char = 29;
inline constexpr char enter_char = 13;
inline constexpr char dash_char = '-';
inline constexpr char fill_char = '_';
inline constexpr char frame_line_char = static_cast<char>(196);
inline constexpr char key_separator = 4;
inline constexpr char backspace_char = 8;
inline constexpr char escape_char = 27;
inline constexpr char dot_char = '.';
inline constexpr char frame_bar_char = static_cast<char>(179);

// The current record. Text fields hold their text without the file's trailing blanks, except the
// text lines, which are read exactly as stored.
struct NameRecord {
  std::string record_type;  // "p" personal, "b" business, "n" notecard
  std::string key;          // last name (personal) or key
  std::string name;         // first name (personal) or business name
  std::string phone;
  std::array<std::string, 3> address_lines;
  std::array<std::string, 7> text_lines;  // 4 comment lines, or a notecard's 7 lines
  std::string categories;
  std::string resort;
  std::string date_added;    // MMDDYY
  std::string date_changed;  // MMDDYY, or "99" while never changed
};

// One slot of the in-memory index; texts held without trailing blanks.
struct IndexEntry {
  std::string type_and_categories;  // the RecordType letter, then the category codes; "d" deleted
  std::string key;
  std::string resort;
};

// Entries 1..names_file_capacity (entry 0 is not used).
using KeyIndex = std::array<IndexEntry, names_file_capacity + 1>;

// 15 categories held in 30 positions: position 2k - 1 is the code of category k, 2k its
// description.
struct CategoryTable {
  std::array<std::string, 31> positions;  // 1..30; position 0 is not used
  std::string& code(int k) { return positions[2 * k - 1]; }
  std::string& description(int k) { return positions[2 * k]; }
  const std::string& code(int k) const { return positions[2 * k - 1]; }
  const std::string& description(int k) const { return positions[2 * k]; }
};

// The eight settings, in the order of the settings file.
struct SetupSettings {
  std::int16_t foreground_color = 0;
  std::int16_t background_color = 0;
  std::int16_t page_eject = 0;
  std::int16_t label_width_choice = 1;
  std::int16_t setup_left_margin = 1;
  std::int16_t text_column_width = 30;
  std::int16_t column_spacing = 2;
  std::int16_t text_lines_per_page = 8;
};

// Characters printed on one label line, by label width choice 1..6.
inline constexpr std::array<std::int16_t, 7> label_width_table = {0, 24, 23, 28, 38, 48, 33};

// Room for positions 0..101: position 0 is the sort's sentinel, 1..101 the chosen records.
inline constexpr int selection_capacity = 101;

// The options of one print run. Nothing of it is stored: every run asks again. print_format,
// which_data, excluded_type and sort_field live among the dialogue variables of State.
struct PrintJob {
  std::string print_title;       // at most 26 characters; "" = no title
  double copies = 1;             // at least 1; a fraction prints only the whole labels below it
  int left_margin = 1;           // 1..99
  double label_height = 1;       // inches, 1..11
  int card_size = 1;             // 1 "2 1/6 x 4", 2 "3 x 5"; 10 = quit
  int print_sides = 1;           // 1 "One Side", 2 "Both Sides"; 10 = quit
  std::string continuous_paper;  // "y" continuous, "n" single sheets, "" while previewing
  std::string preview_mode;      // "y" while the address book is shown on the screen
};

// Ten slots in which printed lines are composed, numbered 1..10 (slot 0 is not used), and the
// slot being worked on.
struct LineBuffer {
  std::array<std::string, 11> slots;
  int current_line = 1;
};

// The geometry and page control of the print run in progress. Each run sets what it uses before
// using it; nothing carries over from one run to the next.
struct PrintRun {
  int text_width = 0;         // W: one label, one list column, one card
  int column_gap = 0;         // S: blanks between columns, and the indent where a format has one
  int current_column = 0;     // 0 first column, 1 a further column, 9 closing edge of a book line
  int print_index = 0;        // selection position of the record being printed
  int label_count = 0;        // labels to print
  int label_size_choice = 1;  // label width choice of this run; 6 for Custom Labels
  int lines_on_page = 0;      // lines on the current sheet so far
  int header_lines = 0;       // lines the page-size header took on this page (0 or 4)
  int page_number = 0;
  int feed_lines = 0;  // blank lines the next feed sends
  int page_lines = 0;
  int block_height = 0;  // lines of the page-size block composed last
  // The address book: its pages and sheet sides, the side being printed, the higher page of that
  // side, the selection positions of the row's two entries and which of them is on the left.
  int lines_per_entry = 1;  // 1, 4 or 8
  int book_pages = 0;       // always even
  int book_sides = 0;
  int side_number = 0;
  int right_page = 0;
  int left_entry = 0;
  int right_entry = 0;
  int side_layout = 1;  // 1 lower page on the left, 2 higher page on the left
};

struct State {
  // Services, owned by whoever built the program (main() or the test harness).
  ScreenConsole* console = nullptr;
  PrinterStream* printer = nullptr;
  DataDirectory* data_dir = nullptr;

  ScreenConsole& screen() { return *console; }

  // Record counters.
  std::int16_t RecordCount = 0;   // highest slot in use
  std::int16_t DeletedCount = 0;  // deleted slots among 1..RecordCount
  std::int16_t current_record = 0;

  cardoro::KeyIndex KeyIndex;
  cardoro::CategoryTable CategoryTable;
  cardoro::SetupSettings SetupSettings;
  NameRecord record;  // the current record
  std::int16_t records_read_count = 0;

  // Screen rows of the first two lines of the record form.
  std::array<int, 2> form_rows = {2, 4};

  std::array<std::int16_t, selection_capacity + 1> SelectionList{};
  int selection_count = 0;

  // A menu's description, filled by the caller before each menu call: slot 1 of menu_heading is
  // the title, slots 2..14 the rows ("end" closes the list).
  std::array<std::string, 15> menu_heading;
  std::array<std::string, 15> menu_item;
  int menu_heading_column = 0;
  int menu_item_column = 0;
  int menu_highlight = 1;
  int menu_pick = 0;
  // The texts of the items of the menu being shown, by item number (1..9).
  std::array<std::string, 10> menu_item_list;
  int menu_item_count = 0;

  // Dialogue variables.
  int current_operation = 0;
  int selection_method = 0;
  std::string status_text;
  int help_page = 0;
  int help_key_count = 0;
  std::string left_key_label = " Help  ";
  std::string right_key_label = " Help  ";
  bool form_mode = false;
  int editor_max_length = 1;
  std::string editor_initial_text;
  int last_scan_code = 0;
  bool quit_flag = false;
  std::string editor_answer;
  int field_row = 1, field_column = 1;
  std::string last_key_text;
  std::string search_text;
  std::string excluded_type;
  int which_data = 0;
  int print_format = 0;
  int sort_field = 1;
  // The selection list's page (positions list_page_start + 1 .. list_page_end) and its
  // highlighted line, kept between showings so that the list comes back where it was left.
  int list_page_end = 0;
  int list_page_start = 0;
  int highlight_line = 1;
  cardoro::PrintJob PrintJob;
  cardoro::LineBuffer LineBuffer;
  cardoro::PrintRun PrintRun;
};

}  // namespace cardoro
