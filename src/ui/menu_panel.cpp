/*
 * Shows a numbered menu inside the program's framed panel and turns a one-character answer into a
 * pick. The menu travels through state.menu: set_menu fills its slots, draw_rows numbers the rows
 * that have text and notes their items, and decide matches the answer against those notes.
 * run_menu_keeping_highlight repeats drawing, edit_field and decide until menu_pick holds an item
 * or a quit. It then empties the slots, so a menu has to be set again before each run. The panel
 * and its key legend also serve screens that only ask a prompt.
 */
#include "ui/menu_panel.hpp"

#include <stdexcept>
#include <string>

#include "state/operations.hpp"
#include "ui/field_editor.hpp"
#include "ui/keys.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kLegendColumn = 55;
// The menu's rows go into slots 2.. of the menu variables (slot 1 holds the title), the slot after
// the last one holding "end". The last slot a row may use keeps the prompt on row 22 or 23.
constexpr int kFirstRowSlot = 2;
// A menu that fills every slot has its "end" in kLastSlot + 1, so menu_heading needs an element
// there too.
constexpr int kLastSlot = kFirstRowSlot + kMenuRowCeiling - 1;
constexpr int kLastMainMenuSlot = kFirstRowSlot + kMainMenuRowCeiling - 1;

// The maker's notice: 13 characters over the top frame line, then three lines beside the name.
constexpr const char* kNoticeLine1 = " Name Manager";
constexpr const char* kNoticeLine2 = "Names, addresses and notecards";
constexpr const char* kNoticeLine3 = "Labels, lists and address books";
constexpr const char* kNoticeLine4 = "Free software for your own names file";

const std::string& frame_line() {
  static const std::string line(79, frame_line_char);
  return line;
}

void draw_panel(State& state) {
  ScreenConsole& screen = state.screen();
  normal_colors(state);
  screen.clear_screen();
  screen.show_page(1);
  // The default hint is put into status_text only for the drawing. pick appends to that text, so a
  // hint left there would become the front of the next pick's status.
  if (state.status_text.empty()) {
    state.status_text = select_hint_text + ", or 1st Letter, or Number";
    show_status_line(state);
    state.status_text.clear();
  } else {
    show_status_line(state);
  }
  write_at(screen, 1, 1, frame_line());
  write_at(screen, 1, 35, kNoticeLine1);
  write_at(screen, 2, 1, "Cardoro (1.44)");
  write_at(screen, 2, 36, kNoticeLine2);
  write_at(screen, 2, 70, screen.today_text());
  write_at(screen, 3, 36, kNoticeLine3);
  write_at(screen, 4, 1, "Records:");
  screen.write_number(state.RecordCount - state.DeletedCount);
  write_at(screen, 4, 31, kNoticeLine4);
  write_at(screen, 4, 72, screen.time_text());
  write_at(screen, 5, 1, frame_line());
  // Bytes 194 and 193 are code page 437's T-shaped joins. Each replaces one character of a frame
  // line where the legend's bar meets it, so it is written after that line.
  write_at(screen, 5, kLegendColumn, std::string(1, static_cast<char>(194)));
  screen.move_cursor(6, 1);
  draw_key_legend(state);
  write_at(screen, 24, 1, frame_line());
  write_at(screen, 24, kLegendColumn, std::string(1, static_cast<char>(193)));
}

bool is_main_menu(const State& state) {
  return state.current_operation == operation::kMainMenu;
}

// Draws the title and the rows from row 7 down, noting each item's text under its number.
void draw_rows(State& state) {
  ScreenConsole& screen = state.screen();
  normal_colors(state);
  write_at(screen, 7, 21, state.menu.menu_heading[1]);
  screen.write_text("", true);
  screen.write_text("", true);
  state.menu.menu_item_count = 0;
  // The loop looks one slot past the last row, where a full menu has its "end"; anything else
  // there throws. The list stops at the first "end", so no row may have that as its heading.
  for (int slot = kFirstRowSlot; slot <= kLastSlot + 1 && state.menu.menu_heading[slot] != "end";
       ++slot) {
    if (slot > kLastSlot || (slot > kLastMainMenuSlot && is_main_menu(state)))
      throw std::logic_error("menu rows reach past the prompt rows: " + state.menu.menu_heading[1]);
    const std::string& heading = state.menu.menu_heading[slot];
    const std::string& item = state.menu.menu_item[slot];
    // A blank row keeps its row, also at the end of the list: the Quit line comes below it.
    screen.move_cursor(slot + 7, 1);
    if (heading.empty() && item.empty()) {
      screen.write_text("", true);
      continue;
    }
    if (state.menu.menu_item_count == kMenuItemCeiling)
      throw std::logic_error("a menu has at most " + std::to_string(kMenuItemCeiling) +
                             " items: " + state.menu.menu_heading[1]);
    // Blank rows get no number, so numbers and slots drift apart: with slot 3 blank, slot 4 is
    // drawn on row 11 as item 2. decide finds items by this number.
    const int number = ++state.menu.menu_item_count;
    state.menu.menu_item_list[number] = item;
    if (!heading.empty()) write_at(screen, slot + 7, state.menu.menu_heading_column, heading);
    screen.move_cursor(std::nullopt, state.menu.menu_item_column);
    screen.write_number(number);
    screen.write_text("- ");
    if (number == state.menu.menu_highlight) inverse_colors(state);
    screen.write_text(item);
    normal_colors(state);
    screen.write_text("", true);
  }
  if (is_main_menu(state)) {
    screen.move_cursor(std::nullopt, state.menu.menu_item_column);
    screen.write_text(" V - Vary Setup", true);
  }
  screen.move_cursor(std::nullopt, state.menu.menu_item_column);
  screen.write_text(" Q - Quit (or ESCape key)", true);
  new_prompt_line(state);
  screen.write_text("  Enter desired value: ");
  screen.show_page(0);
}

void pick(State& state, int number) {
  state.menu.menu_pick = number;
  if (!state.status_text.empty()) state.status_text += ", ";
  state.status_text += state.menu.menu_item_list[number].substr(0, 14);
}

// The first match wins, and 0 means none, as items count from 1. The case must match: decide
// passes letters in upper case.
int first_item_starting_with(const State& state, unsigned char letter) {
  for (int n = 1; n <= state.menu.menu_item_count; ++n) {
    const std::string& text = state.menu.menu_item_list[n];
    if (!text.empty() && static_cast<unsigned char>(text[0]) == letter) return n;
  }
  return 0;
}

// What follows an answer: the pick is made, or the menu is drawn again (all of it after a help
// page, the rows after a highlight move), or the field is read again after a beep.
enum class Next { Done, WholePanel, Rows, Field };

Next decide(State& state) {
  const std::string& answer = state.editor.editor_answer;
  // A function key ends a one-character field only after its help page was shown.
  if (is_function_key(state.editor.last_scan_code)) return Next::WholePanel;
  // There is no wrapping: Up on the first item, or Down on the last, with an empty field falls
  // through to the beep.
  if (state.editor.last_scan_code == scan::Up && state.menu.menu_highlight > 1) {
    --state.menu.menu_highlight;
    return Next::Rows;
  }
  if (state.editor.last_scan_code == scan::Down &&
      state.menu.menu_highlight < state.menu.menu_item_count) {
    ++state.menu.menu_highlight;
    return Next::Rows;
  }
  if (state.editor.quit_flag) {
    state.menu.menu_pick = kQuitPick;
    return Next::Done;
  }
  if (answer.empty()) {
    // Scan code 0 tells Enter on an empty field from a key such as Left, which must not pick the
    // highlighted item.
    if (state.editor.last_scan_code == 0) {
      pick(state, state.menu.menu_highlight);
      return Next::Done;
    }
  } else {
    unsigned char code = static_cast<unsigned char>(answer[0]);
    if (code >= 65) {
      if (code > 96) code = static_cast<unsigned char>(code - 32);
      // Q, and V in the main menu, are taken before the items' letters, so an item starting with
      // one of them is reached there only by number or highlight.
      if (code == 'Q') {
        state.menu.menu_pick = kQuitPick;
        return Next::Done;
      }
      if (code == 'V' && is_main_menu(state)) {
        state.menu.menu_pick = kVarySetupPick;
        return Next::Done;
      }
      if (const int n = first_item_starting_with(state, code)) {
        pick(state, n);
        return Next::Done;
      }
    } else {
      // The answer is one character, so '3' gives 3 and items above 9 need their letter or the
      // highlight. '0' and other signs give 0, which is refused.
      const int n = code >= '0' && code <= '9' ? code - '0' : 0;
      if (n >= 1 && n <= state.menu.menu_item_count) {
        pick(state, n);
        return Next::Done;
      }
    }
  }
  // Next::Field draws nothing again, and edit_field has left the output position on the row below,
  // so it must go back for the next entry.
  state.screen().beep();
  return_to_field(state);
  return Next::Field;
}

}  // namespace

void set_menu(State& state, const MenuDescription& menu) {
  state.menu.menu_heading.fill("");
  state.menu.menu_item.fill("");
  state.menu.menu_heading[1] = menu.title;
  int slot = kFirstRowSlot;
  for (const MenuRow& row : menu.rows) {
    if (slot > kLastSlot)
      throw std::logic_error("a menu of more than " + std::to_string(kMenuRowCeiling) +
                             " rows: " + menu.title);
    state.menu.menu_heading[slot] = row.heading;
    state.menu.menu_item[slot] = row.item;
    ++slot;
  }
  state.menu.menu_heading[slot] = "end";
  state.legend.help_page = menu.help_page;
  state.legend.help_key_count = menu.help_key_count;
  state.menu.menu_heading_column = menu.heading_column;
  state.menu.menu_item_column = menu.item_column;
}

void draw_key_legend(State& state) {
  ScreenConsole& screen = state.screen();
  const auto bar = std::string(1, frame_bar_char);
  for (int i = 0; i < 18; ++i) {
    normal_colors(state);
    screen.move_cursor(std::nullopt, kLegendColumn);
    screen.write_text(bar);
    if (i == 1) write_at(screen, screen.cursor_row(), 65, "Functions");
    if (i >= 3) {
      // From i = 3 on, three rows make a block for two keys: names, labels and a gap. For i = 7,
      // block is 2 and line is 1, the labels of F3 and F4. The tenth key is shown as F0.
      const int block = (i - 3) / 3 + 1;
      const int line = (i - 3) % 3;
      for (int k = 2 * block - 1; k <= 2 * block && line < 2; ++k) {
        if (k > state.legend.help_key_count) continue;
        const int column = k % 2 == 1 ? 60 : 72;
        const std::string text = line == 0    ? "  F" + std::to_string(k % 10) + "   "
                                 : k % 2 == 1 ? state.legend.left_key_label
                                              : state.legend.right_key_label;
        screen.move_cursor(std::nullopt, column);
        inverse_colors(state);
        screen.write_text(text);
        normal_colors(state);
      }
    }
    screen.write_text("", true);
  }
}

void set_key_legend(State& state, const KeyLegend& legend) {
  state.legend.help_key_count = legend.help_key_count;
  state.legend.left_key_label = legend.left_key_label;
  // Without a right label the one set earlier stays in force.
  if (legend.right_key_label) state.legend.right_key_label = *legend.right_key_label;
}

void set_help_labels(State& state) {
  state.legend.left_key_label = " Help  ";
  state.legend.right_key_label = " Help  ";
}

void draw_key_legend(State& state, const KeyLegend& legend) {
  set_key_legend(state, legend);
  draw_key_legend(state);
  // The count served the drawing only; at 0, show_help refuses every function key until a later
  // screen sets it.
  state.legend.help_key_count = 0;
}

void draw_title_panel(State& state) {
  draw_panel(state);
  // draw_panel leaves page 1 shown. A menu goes back to page 0 at the end of draw_rows; without
  // rows it has to be done here.
  state.screen().show_page(0);
}

void show_prompt_screen(State& state) {
  draw_title_panel(state);
  state.screen().move_cursor(7, 2);
}

void show_prompt_screen(State& state, const KeyLegend& legend) {
  set_key_legend(state, legend);
  show_prompt_screen(state);
  state.legend.help_key_count = 0;
}

int ask_menu(State& state, const MenuDescription& menu, int highlight) {
  set_help_labels(state);
  set_menu(state, menu);
  // The highlight must be the number of an item, since Enter on an empty field picks it as it
  // stands.
  state.menu.menu_highlight = highlight;
  run_menu_keeping_highlight(state);
  return state.menu.menu_pick;
}

void run_menu(State& state) {
  state.menu.menu_highlight = 1;
  run_menu_keeping_highlight(state);
}

void run_menu_keeping_highlight(State& state) {
  const int help_page = state.legend.help_page;
  // The shift is added to the stored columns and not taken back; set_menu stores fresh ones for
  // the next run, which would otherwise start 5 columns further right.
  state.menu.menu_heading_column += 5;
  state.menu.menu_item_column += 5;
  Next next = Next::WholePanel;
  while (next != Next::Done) {
    if (next == Next::WholePanel) draw_panel(state);
    if (next != Next::Field) draw_rows(state);
    edit_field(state, {.max_length = 1});
    state.legend.help_page = help_page;
    next = decide(state);
  }
  state.menu.menu_heading.fill("");
  state.menu.menu_item.fill("");
  state.legend.help_key_count = 0;
}

}  // namespace cardoro
