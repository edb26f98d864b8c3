#include "records/selection_list.hpp"

#include <algorithm>
#include <string>

#include "records/category_panel.hpp"
#include "records/record_operations.hpp"
#include "ui/keys.hpp"
#include "ui/menu_panel.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kLinesPerPage = 20;
constexpr int kFirstLineRow = 3;
constexpr int kLetterColumn = 7;
constexpr int kKeyColumn = 10;
constexpr int kNumberEndColumn = 31;
constexpr int kTypeColumn = 35;
constexpr int kCategoriesColumn = 40;

const IndexEntry* entry_of(const State& state, int record) {
  if (record < 1 || record > names_file_capacity) return nullptr;
  return &state.KeyIndex[record];
}

// The list is not rebuilt after an operation: an entry deleted meanwhile stays on its line but
// cannot be chosen.
bool can_be_chosen(const State& state, int record) {
  const IndexEntry* entry = entry_of(state, record);
  return entry != nullptr && !entry->type_and_categories.empty() &&
         entry->type_and_categories[0] != 'd';
}

int selection_size(const State& state) {
  return std::clamp(state.selection_count, 0, selection_capacity);
}

// The record on page line `line` of the page being shown.
std::int16_t entry_on_line(const State& state, int line) {
  return state.SelectionList[std::clamp(state.list_page_start + line, 0, selection_capacity)];
}

void write_line(State& state, int line, bool highlighted) {
  if (highlighted) inverse_colors(state);
  state.current_record = entry_on_line(state, line);
  print_list_line(state, line);
  normal_colors(state);
}

// Everything of the list but its key loop: the frame, one page of lines, the highlight and the
// hint. Returns the number of lines on the page.
int draw_page(State& state) {
  ScreenConsole& screen = state.screen();
  const int count = selection_size(state);
  normal_colors(state);
  screen.clear_screen();
  screen.show_page(1);
  show_status_line(state);
  // The legend names F1 and F2 for this list only: a function key at a later question of the
  // operation must not open help over the record.
  draw_key_legend(state, {count > kLinesPerPage ? 2 : 1, " Quit  ", " More  "});
  show_category_panel(state);

  if (state.list_page_end >= count || state.list_page_end < 0) state.list_page_end = 0;
  state.list_page_start = state.list_page_end;
  screen.move_cursor(1, 6);
  screen.write_text("SEL    Name/Key       Rec#  Type  Categories");
  int lines = 0;
  while (lines < kLinesPerPage && state.list_page_end < count) {
    ++lines;
    ++state.list_page_end;
    state.current_record = state.SelectionList[state.list_page_end];
    print_list_line(state, lines);
  }
  if (state.list_page_end < count) {
    screen.move_cursor(23, 25);
    screen.write_text("More...");
  }
  // A line kept from an earlier showing may lie beyond a shorter page.
  if (state.highlight_line < 1 || state.highlight_line > lines) state.highlight_line = 1;
  write_line(state, state.highlight_line, true);
  inverse_colors(state);
  screen.move_cursor(23, 44);
  screen.write_text(select_hint_text + " or SEL letter");
  normal_colors(state);
  screen.show_page(0);
  return lines;
}

// The page line a typed character names: "a" (or "A") is line 1; 0 when it names none.
int line_named_by(const std::string& key_text, int lines) {
  if (key_text.empty()) return 0;
  int code = static_cast<unsigned char>(key_text[0]);
  if (code < 91) code += 32;
  const int line = code - 96;
  return line >= 1 && line <= lines ? line : 0;
}

}  // namespace

void print_list_line(State& state, int line) {
  ScreenConsole& screen = state.screen();
  const IndexEntry* entry = entry_of(state, state.current_record);
  static const IndexEntry kNoEntry;
  const IndexEntry& shown = entry != nullptr ? *entry : kNoEntry;
  const std::string number = " " + std::to_string(state.current_record);
  // The key is padded (or, were it ever longer than an index key, cut) so that the number ends
  // under the last character of the header's "Rec#".
  const std::size_t key_width = kNumberEndColumn + 1 - kKeyColumn - number.size();
  std::string key = shown.key.substr(0, key_width);
  key.resize(key_width, ' ');
  std::string text(1, static_cast<char>(96 + line));
  text += "  " + key + number;
  text.resize(kTypeColumn - kLetterColumn, ' ');
  const std::string& type_and_categories = shown.type_and_categories;
  char type = type_and_categories.empty() ? ' ' : type_and_categories[0];
  if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 32);
  text += type;
  text.resize(kCategoriesColumn - kLetterColumn, ' ');
  if (type_and_categories.size() > 1) text += type_and_categories.substr(1);
  // The gaps are written as blanks, so that a highlighted line is one unbroken bar and a line
  // written again leaves nothing of the old one.
  screen.move_cursor(kFirstLineRow - 1 + line, kLetterColumn);
  screen.write_text(text, true);
}

void show_selection_list(State& state) {
  const int count = selection_size(state);
  if (count == 0) {
    state.editor.quit_flag = true;
    return;
  }
  if (count == 1) {
    state.current_record = state.SelectionList[1];
    open_chosen_record(state);
    return;
  }
  ScreenConsole& screen = state.screen();
  int lines = draw_page(state);
  for (;;) {
    wait_for_key(state);
    state.editor.quit_flag = false;
    const std::string& key_text = state.last_key_text;
    const int scan_code = scan_code_of(key_text);
    if (scan_code == scan::F1 || key_text == key::Esc) {
      state.editor.quit_flag = true;
      return;
    }
    if (scan_code == scan::F2) {
      state.highlight_line = 1;
      lines = draw_page(state);
      continue;
    }
    if (scan_code == scan::Down || scan_code == scan::Up) {
      write_line(state, state.highlight_line, false);
      state.highlight_line += scan_code == scan::Down ? 1 : -1;
      if (state.highlight_line > lines) state.highlight_line = 1;
      if (state.highlight_line < 1) state.highlight_line = lines;
      write_line(state, state.highlight_line, true);
      continue;
    }
    const int line = key_text == key::Enter ? state.highlight_line : line_named_by(key_text, lines);
    if (line == 0) {
      screen.beep();
      continue;
    }
    state.current_record = entry_on_line(state, line);
    if (!can_be_chosen(state, state.current_record)) {
      screen.beep();
      continue;
    }
    state.highlight_line = line;
    normal_colors(state);
    screen.clear_screen();
    open_chosen_record(state);
    state.list_page_end = state.list_page_start;
    return;
  }
}

}  // namespace cardoro
