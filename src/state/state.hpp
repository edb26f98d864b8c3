// The program-wide state: every variable the dialogues share, held in one object.
//
// This header includes no other header of the program but state/stop.hpp and the record layout,
// both leaves, so every folder may include it. The services (screen, clock, printer, data
// directory) are reached through the pointers below; their interfaces live in ui/ and store/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "state/record_layout.hpp"
#include "state/stop.hpp"

namespace cardoro {

class ScreenConsole;
class PrinterStream;
class DataDirectory;

// The names file holds at most this many slots.
inline constexpr int names_file_capacity = 100;

// Character constants (code page 437).
inline constexpr char cursor_left_char = 29;
inline constexpr char dash_char = '-';
inline constexpr char fill_char = '_';
inline constexpr char frame_line_char = static_cast<char>(196);
inline constexpr char key_separator = 4;
inline constexpr char dot_char = '.';
inline constexpr char frame_bar_char = static_cast<char>(179);

// The current record. Text fields hold their text without the file's trailing blanks, except the
// text lines, which are read exactly as stored.
struct NameRecord {
  std::string record_type;  // "p" personal, "b" business, "n" notecard
  std::string key;          // last name (personal) or key
  std::string name;         // first name (personal) or business name
  std::string phone;
  std::array<std::string, address_line_count> address_lines;
  std::array<std::string, notecard_line_count> text_lines;  // the comment lines, or a notecard's
  std::string categories;
  std::string resort;
  std::string date_added;    // MMDDYY
  std::string date_changed;  // MMDDYY, or "99" while never changed
};
static_assert(comment_line_count <= notecard_line_count, "the text lines hold the comment lines");

// One slot of the in-memory index; texts held without trailing blanks.
struct IndexEntry {
  std::string type_and_categories;  // the RecordType letter, then the category codes; "d" deleted
  std::string key;
  std::string resort;
};

// The record types, as NameRecord holds them and as an index entry begins.
inline bool is_personal(std::string_view record_type) {
  return record_type == "p";
}
inline bool is_business(std::string_view record_type) {
  return record_type == "b";
}
inline bool is_notecard(std::string_view record_type) {
  return record_type == "n";
}
inline bool is_personal(const NameRecord& record) {
  return is_personal(record.record_type);
}
inline bool is_business(const NameRecord& record) {
  return is_business(record.record_type);
}
inline bool is_notecard(const NameRecord& record) {
  return is_notecard(record.record_type);
}

// "p", "b" or "n": a slot in use.
inline bool is_live_type_letter(char letter) {
  return letter == 'p' || letter == 'b' || letter == 'n';
}
// "p", "b", "n" or "d": every letter an index entry may begin with.
inline bool is_record_type_letter(char letter) {
  return is_live_type_letter(letter) || letter == 'd';
}

// The record type of an entry, as NameRecord holds it: its first letter; "" for an entry that was
// never loaded from the index.
inline std::string_view record_type_of(const IndexEntry& entry) {
  return std::string_view(entry.type_and_categories).substr(0, 1);
}
// The same as a letter; 0 for an entry never loaded.
inline char type_letter(const IndexEntry& entry) {
  return entry.type_and_categories.empty() ? '\0' : entry.type_and_categories[0];
}
inline bool is_personal(const IndexEntry& entry) {
  return type_letter(entry) == 'p';
}
inline bool is_business(const IndexEntry& entry) {
  return type_letter(entry) == 'b';
}
inline bool is_live(const IndexEntry& entry) {
  return is_live_type_letter(type_letter(entry));
}
// Two tests of a deleted slot, kept apart on purpose. A slot is free when its type letter is "d",
// whatever follows the letter: that is how the index is read, searched and counted.
inline bool is_deleted(const IndexEntry& entry) {
  return type_letter(entry) == 'd';
}
// Writing a personal record's index entry rebuilds its key unless the entry is exactly "d": the
// mark a delete has just set, key emptied, while the deleted record is still the current one.
inline bool is_deletion_mark(const IndexEntry& entry) {
  return entry.type_and_categories == "d";
}

// Entries 1..names_file_capacity (entry 0 is not used).
using KeyIndex = std::array<IndexEntry, names_file_capacity + 1>;

// The categories, two positions each: position 2k - 1 is the code of category k, 2k its
// description.
struct CategoryTable {
  static constexpr int kPositions = 2 * category_count;
  std::array<std::string, kPositions + 1> positions;  // 1..kPositions; position 0 is not used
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

// A menu's description, filled before each menu call, and its result.
struct MenuVariables {
  // Slot 1 of menu_heading is the title, slots 2..14 the rows ("end" closes the list).
  std::array<std::string, 15> menu_heading;
  std::array<std::string, 15> menu_item;
  int menu_heading_column = 0;
  int menu_item_column = 0;
  int menu_highlight = 1;
  int menu_pick = 0;
  // The texts of the items of the menu being shown, by item number (1..9).
  std::array<std::string, 10> menu_item_list;
  int menu_item_count = 0;
};

// What the field editor is given, and what the last entry left.
struct EditorVariables {
  bool form_mode = false;
  int editor_max_length = 1;
  std::string editor_initial_text;
  int last_scan_code = 0;
  bool quit_flag = false;
  std::string editor_answer;
  int field_row = 1, field_column = 1;
};

// The function keys of the current dialogue: the help pages they open and the legend that names
// them.
struct LegendVariables {
  int help_page = 0;
  int help_key_count = 0;
  std::string left_key_label = " Help  ";
  std::string right_key_label = " Help  ";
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

  // Dialogue variables.
  int current_operation = 0;
  int selection_method = 0;
  std::string status_text;
  MenuVariables menu;
  EditorVariables editor;
  LegendVariables legend;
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

// The index entry of the record the operations are on.
inline IndexEntry& current_entry(State& state) {
  return state.KeyIndex[static_cast<std::size_t>(state.current_record)];
}
inline const IndexEntry& current_entry(const State& state) {
  return state.KeyIndex[static_cast<std::size_t>(state.current_record)];
}

}  // namespace cardoro
