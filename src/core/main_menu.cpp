#include "core/main_menu.hpp"

#include <array>
#include <string>
#include <utility>

#include "core/main_menu_rows.hpp"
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
#include "records/selection_menus.hpp"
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
namespace pick = selection_pick;
// The main menu's pick is the operation it starts.
static_assert(op::kQuit == kQuitPick && op::kSetup == kVarySetupPick);

// Print's records go to the print run, which ends the operation: the list is not shown again.
bool print_chosen(State& state) {
  choose_sequence(state);
  return false;
}

// A new item is one row here, its operation code in state/operations.hpp and its help page in
// data/help/main_menu.txt.
constexpr std::array kMainMenuRows = {
    MainMenuRow{.heading = "Names/data",
                .label = "Add",
                .operation = op::kAdd,
                .help_page = help_pages::kAddItem,
                .run = add_operation},
    MainMenuRow{.label = "Change",
                .operation = op::kChange,
                .help_page = help_pages::kChangeItem,
                .run = selection_operation,
                .on_chosen = change_record},
    MainMenuRow{.label = "Delete",
                .operation = op::kDelete,
                .help_page = help_pages::kDeleteItem,
                .run = selection_operation,
                .on_chosen = delete_record},
    MainMenuRow{.label = "Inquire",
                .operation = op::kInquire,
                .help_page = help_pages::kInquireItem,
                .run = selection_operation,
                .on_chosen = after_operation},
    MainMenuRow{.label = "Model",
                .operation = op::kModel,
                .help_page = help_pages::kModelItem,
                .run = selection_operation,
                .on_chosen = model_record},
    MainMenuRow{.label = "Print",
                .operation = op::kPrint,
                .help_page = help_pages::kPrintItem,
                .run = selection_operation,
                .on_chosen = print_chosen},
    MainMenuRow{},
    MainMenuRow{.heading = "General",
                .label = "Revise Categories",
                .operation = op::kReviseCategories,
                .help_page = help_pages::kReviseCategoriesItem,
                .run = revise_categories},
    MainMenuRow{.label = "States/Area Codes",
                .operation = op::kStatesAreaCodes,
                .help_page = help_pages::kStatesAreaCodesItem,
                .run = reference_menu},
    MainMenuRow{.label = "Help",
                .operation = op::kHelpTour,
                .help_page = help_pages::kHelpItem,
                .run = help_pages_tour},
};

// Picks 10 and 11 are Quit and Vary Setup, so the menu is full at nine items.
static_assert(item_count(kMainMenuRows) <= kMenuItemCeiling,
              "the main menu has more items than a digit picks");
static_assert(kMainMenuRows.size() <= kMainMenuRowCeiling,
              "the main menu's rows reach its Vary Setup and Quit lines");
static_assert(operations_follow_items(kMainMenuRows),
              "an item's operation is not its number in the menu");
static_assert(help_pages_follow_items(kMainMenuRows),
              "the items' help pages do not follow one another as their function keys do");

const MenuDescription& main_menu_panel() {
  static const MenuDescription menu = main_menu_description(kMainMenuRows);
  return menu;
}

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

// The search a Selection pick starts, leaving the records found in the SelectionList; false for
// a pick that starts none (Quit).
bool search_for_pick(State& state, int method) {
  switch (method) {
    case pick::kByKey:
      show_prompt_screen(state);
      ask_search_text(state, "Which Key? ", index_key_length, "Key Search: ");
      search_by_key(state);
      return true;
    case pick::kByCategory:
      show_prompt_screen(state);
      show_category_panel(state);
      state.screen().move_cursor(7, 2);
      ask_search_text(state, "Which Category? ", record_category_length, "Category Search: ");
      search_by_category(state);
      return true;
    default: {
      std::string wanted = type_search_of_pick(method);
      if (wanted.empty()) return false;
      state.search_text = std::move(wanted);
      clear_to_prompt(state);
      show_status_line(state);
      search_by_type(state);
      return true;
    }
  }
}

}  // namespace

void append_record_total(State& state) {
  state.status_text += ", " + std::to_string(state.selection_count) + " Recs";
}

bool run_operation(State& state) {
  const MainMenuRow* row = main_menu_row_of(kMainMenuRows, state.current_operation);
  if (row != nullptr && row->on_chosen != nullptr) return row->on_chosen(state);
  state.editor.editor_answer.clear();
  return false;
}

void add_operation(State& state) {
  state.selection_method = ask_menu(state, type_menu());
  const std::string record_type = record_type_of_pick(state.selection_method);
  if (!record_type.empty()) add_records(state, record_type);
}

void selection_operation(State& state) {
  // Print asks its format first: the format decides whether the searches leave notecards out.
  if (state.current_operation == op::kPrint) {
    choose_print_format(state);
    if (state.print_format == kQuitPick || state.which_data == kQuitPick) return;
  }
  const int method = ask_menu(state, selection_menu());
  state.selection_method = method;
  if (method == pick::kByRecordNumber) {
    choose_by_record_number(state);
    return;
  }
  if (!search_for_pick(state, method)) return;
  if (state.selection_count == 0) {
    press_any_key(state);
    return;
  }
  if (method == pick::kByKey || method == pick::kByCategory)
    state.status_text += "=" + state.search_text;
  if (state.current_operation == op::kPrint) {
    run_operation(state);
    return;
  }
  append_record_total(state);
  state.sort_field = 1;
  sort_selection(state);
  state.list_page_end = 0;
  state.highlight_line = 1;
  // A list of one record is not shown and leaves the quit flag of the key or category entry: Esc
  // there opens the record and then goes back to the main menu.
  do {
    show_selection_list(state);
    if (state.editor.quit_flag) return;
  } while (run_operation(state));
}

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
      state.SelectionList[++state.selection_count] = state.current_record;
      continue;
    }
    open_chosen_record(state);
    if (!run_operation(state)) return;
  }
}

std::span<const MainMenuRow> main_menu_rows() {
  return kMainMenuRows;
}

void main_menu(State& state) {
  for (;;) {
    reset(state);
    state.current_operation = ask_menu(state, main_menu_panel());
    if (state.current_operation == op::kQuit) {
      end_program(state);
      return;
    }
    if (state.current_operation == op::kSetup) {
      setup_menu(state);
      continue;
    }
    if (const MainMenuRow* row = main_menu_row_of(kMainMenuRows, state.current_operation))
      row->run(state);
  }
}

}  // namespace cardoro
