/*
 * Drives the menus of the screen program: each trip through the main menu's loop resets the shared
 * State, asks for an operation and carries it out. Change, Delete, Inquire, Model and Print first
 * need records, which selection_operation finds by a search or by record number. The pick, the
 * search text, the selection and the editor's answer all travel in State, so the order of the
 * calls matters. An answer of "y" after an operation brings the list or the number prompt back;
 * otherwise control returns to the main menu.
 */
#include "core/main_menu.hpp"

#include "core/start_up.hpp"
#include "general/category_revision.hpp"
#include "general/help_tour.hpp"
#include "general/setup_menu.hpp"
#include "help_pages.hpp"
#include "print/print_options.hpp"
#include "records/category_panel.hpp"
#include "records/record_operations.hpp"
#include "records/record_save.hpp"
#include "records/searches.hpp"
#include "records/selection_list.hpp"
#include "records/selection_sort.hpp"
#include "state/operations.hpp"
#include "state/record_layout.hpp"
#include "state/which_data.hpp"
#include "text/number_text.hpp"
#include "ui/field_editor.hpp"
#include "ui/menu_panel.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

namespace op = operation;
// The main menu's pick is the operation it starts.
static_assert(op::kQuit == kQuitPick && op::kSetup == kVarySetupPick);

// The pick becomes current_operation directly, so the order of the rows has to agree with the
// operation constants. The assertion above checks only Quit and Setup, not the rows.
const MenuDescription kMainMenu = {
    .title = "Main Menu",
    .rows =
        {
            {"Names/data", "Add"},
            {"", "Change"},
            {"", "Delete"},
            {"", "Inquire"},
            {"", "Model"},
            {"", "Print"},
            {"", ""},
            {"General", "Revise Categories"},
            {"", "States/Area Codes"},
            {"", "Help"},
        },
    .help_page = help_pages::kMainMenu,
    .help_key_count = 9,
    .heading_column = 7,
    .item_column = 19,
};

// Blank rows only space the menu out and take no number: Personal is 1, Business 2 and Notecards
// 3, which add_operation uses as an index.
const MenuDescription kTypeMenu = {
    .title = "Type",
    .rows = {{"", "Personal"}, {"", ""}, {"", "Business"}, {"", ""}, {"", "Notecards"}, {"", ""}},
    .help_page = help_pages::kTypeMenu,
    .help_key_count = 3,
    .heading_column = 5,
    .item_column = 11,
};

// The picks run from 1 to 8 without the blank rows, so Personal Names is 4 and Every Record 8.
// Moving a row means changing the switch and kTypeSearches in selection_operation too.
const MenuDescription kSelectionMenu = {
    .title = "Selection",
    .rows =
        {
            {"", "Last Name/Key (or portion)"},
            {"", "Record Number"},
            {"", "Category"},
            {"", ""},
            {"", "Personal Names"},
            {"", "Business Names"},
            {"", "All Names"},
            {"", ""},
            {"", "Notecards"},
            {"", "Every Record"},
        },
    .help_page = help_pages::kSelectionMenu,
    .help_key_count = 8,
    .heading_column = 5,
    .item_column = 11,
};

// Clears what one operation leaves behind, so that an old status line or an earlier answer about
// which data to print does not reach the next one. The selection is not cleared here.
void reset(State& state) {
  state.record.name.clear();
  state.current_operation = op::kMainMenu;
  state.excluded_type.clear();
  state.which_data = which_data::kNotAsked;
  state.PrintRun.current_column = 0;
  state.status_text.clear();
}

// "Which Key? " and "Which Category? ": the typed text, shown on the cleared screen as the search
// it starts. The quit flag is not looked at: F1 or Esc end the entry keeping its text.
void ask_search_text(State& state, const char* question, int length, const char* shown_as) {
  ScreenConsole& screen = state.screen();
  screen.write_text(question);
  // Kept in the state because the search that follows works from it, and the status line may quote
  // it afterwards.
  state.search_text = edit_field(state, {.max_length = length}).answer;
  clear_to_prompt(state);
  show_status_line(state);
  inverse_colors(state);
  screen.write_text(std::string(shown_as) + state.search_text, true);
  normal_colors(state);
}

// The range is tested first because number is used as an index into KeyIndex. Records count from
// 1, so 0 is refused, and so is the number of a deleted record.
bool is_valid_record_number(const State& state, long number) {
  return number >= 1 && number <= state.RecordCount && !is_deleted(state.KeyIndex[number]);
}

}  // namespace

void append_record_total(State& state) {
  state.status_text += ", " + std::to_string(state.selection_count) + " Recs";
}

// Print works on the whole selection, the others on the current record. Callers repeat while
// editor_answer is "y", so the default case clears it to keep an old answer from starting another
// round.
void run_operation(State& state) {
  switch (state.current_operation) {
    case op::kChange:
      change_record(state);
      break;
    case op::kDelete:
      delete_record(state);
      break;
    case op::kInquire:
      after_operation(state);
      break;
    case op::kModel:
      model_record(state);
      break;
    case op::kPrint:
      choose_sequence(state);
      break;
    default:
      state.editor.editor_answer.clear();
      break;
  }
}

void add_operation(State& state) {
  state.selection_method = ask_menu(state, kTypeMenu);
  static const char* const kRecordTypes[] = {"p", "b", "n"};
  if (state.menu.menu_pick < 1 || state.menu.menu_pick > 3) return;  // Quit
  add_records(state, kRecordTypes[state.menu.menu_pick - 1]);
}

// Finds the records for the current operation and runs it on them. Record numbers have their own
// prompt and loop; the other picks fill the selection by a search and share the steps after the
// switch.
void selection_operation(State& state) {
  // Print asks its format first: the format decides whether the searches leave notecards out.
  if (state.current_operation == op::kPrint) {
    choose_print_format(state);
    if (state.print_format == kQuitPick || state.which_data == kQuitPick) return;
  }
  state.selection_method = ask_menu(state, kSelectionMenu);
  switch (state.menu.menu_pick) {
    case 1:
      show_prompt_screen(state);
      ask_search_text(state, "Which Key? ", index_key_length, "Key Search: ");
      search_by_key(state);
      break;
    case 2:
      choose_by_record_number(state);
      return;
    case 3:
      show_prompt_screen(state);
      show_category_panel(state);
      state.screen().move_cursor(7, 2);
      ask_search_text(state, "Which Category? ", record_category_length, "Category Search: ");
      search_by_category(state);
      break;
    case kQuitPick:
      return;
    default: {
      static const char* const kTypeSearches[] = {"p", "b", "c", "n", "a"};
      if (state.menu.menu_pick < 4 || state.menu.menu_pick > 8) return;
      // Pick 4 takes entry 0, "p", and pick 8 takes entry 4, "a"; All Names is "c" and Every
      // Record is "a".
      state.search_text = kTypeSearches[state.menu.menu_pick - 4];
      clear_to_prompt(state);
      show_status_line(state);
      search_by_type(state);
      break;
    }
  }
  // With nothing found, the user gets time to read the screen, and the return leads back to the
  // main menu.
  if (state.selection_count == 0) {
    press_any_key(state);
    return;
  }
  // Only typed searches are quoted. A category search for F that finds 5 records adds "=F" here
  // and ", 5 Recs" below.
  if (state.menu.menu_pick == 1 || state.menu.menu_pick == 3)
    state.status_text += "=" + state.search_text;
  // Print takes the whole selection in one run, so it skips the sorting and the list below.
  if (state.current_operation == op::kPrint) {
    run_operation(state);
    return;
  }
  append_record_total(state);
  state.sort_field = 1;
  sort_selection(state);
  // Set once before the loop, not on each pass, so a return to the list does not force it back to
  // its start.
  state.list_page_end = 0;
  state.highlight_line = 1;
  // A list of one record is not shown and leaves the quit flag of the key or category entry: Esc
  // there opens the record and then goes back to the main menu.
  do {
    show_selection_list(state);
    if (state.editor.quit_flag) return;
    run_operation(state);
  } while (state.editor.editor_answer == "y");
}

// For Print, gathers numbers until the user quits and then prints them together; for the other
// operations, opens and handles one record at a time.
void choose_by_record_number(State& state) {
  ScreenConsole& screen = state.screen();
  state.selection_count = 0;
  for (;;) {
    // F1 is shown as Quit, but no key opens help.
    show_prompt_screen(state, {1, " Quit  "});
    screen.write_text("Which Rec#? ");
    long number = 0;
    for (;;) {
      const FieldAnswer field = edit_field(state, {.max_length = 4});
      number = read_rounded(field.answer);
      // Looked at before the number is checked, so the user can leave with an empty or wrong
      // entry. For Print, quitting is also how the list is finished: it runs if at least one
      // record was chosen.
      if (field.quit) {
        if (state.current_operation == op::kPrint && state.selection_count > 0)
          run_operation(state);
        return;
      }
      // The selection has room for 101 records: a further number is refused like a wrong one.
      const bool full =
          state.current_operation == op::kPrint && state.selection_count >= selection_capacity;
      if (is_valid_record_number(state, number) && !full) break;
      screen.beep();
      return_to_field(state);
    }
    state.current_record = static_cast<std::int16_t>(number);
    clear_to_prompt(state);
    show_status_line(state);
    if (state.current_operation == op::kPrint) {
      // The count goes up first, so the first record lands in slot 1. A number entered twice is
      // stored twice.
      state.SelectionList[++state.selection_count] = state.current_record;
      continue;
    }
    open_chosen_record(state);
    run_operation(state);
    if (state.editor.editor_answer != "y") return;
  }
}

// The reset comes before the menu is asked, so every operation starts from the same state. Only
// Quit leaves the loop; a pick without a case just shows the menu again.
void main_menu(State& state) {
  for (;;) {
    reset(state);
    state.current_operation = ask_menu(state, kMainMenu);
    switch (state.current_operation) {
      case op::kAdd:
        add_operation(state);
        break;
      case op::kChange:
      case op::kDelete:
      case op::kInquire:
      case op::kModel:
      case op::kPrint:
        selection_operation(state);
        break;
      case op::kQuit:
        end_program(state);
        return;
      case op::kReviseCategories:
        revise_categories(state);
        break;
      case op::kStatesAreaCodes:
        reference_menu(state);
        break;
      case op::kHelpTour:
        help_pages_tour(state);
        break;
      case op::kSetup:
        setup_menu(state);
        break;
      default:
        break;
    }
  }
}

}  // namespace cardoro
