/*
 * Asks the menus that shape a print run and stores the picks in State, where the runs read them.
 * choose_print_format settles the format, the data and the excluded_type, which choose_sequence
 * then reports in the status text before it orders the selection and starts the run. Paper and
 * card size are asked from within the run that needs them.
 */
#include "print/print_options.hpp"

#include "help_pages.hpp"
#include "print/line_buffer.hpp"
#include "print/print_formats.hpp"
#include "print/print_run.hpp"
#include "records/selection_sort.hpp"
#include "state/which_data.hpp"
#include "ui/menu_panel.hpp"
#include "ui/prompts.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// Picks count only the rows with text: Address Book is the fifth row but pick 4, as in
// print_format. Moving or adding an item shifts the numbers after it, so those constants must
// follow.
const MenuDescription kFormatMenu = {
    .title = "Format",
    .rows =
        {
            {"", "1 Up Labels"},
            {"", "2 Up Labels"},
            {"", "3 Up Labels"},
            {"", ""},
            {"", "Address Book"},
            {"", "Page Size"},
            {"", "File Cards"},
            {"", "Custom Labels"},
            {"", ""},
            {"", "Setup Printer (Compress, etc)"},
        },
    .help_page = help_pages::kFormatMenu,
    .help_key_count = 8,
    .heading_column = 5,
    .item_column = 11,
};

// Each item from the third on names one more part of the record in front of the item before it.
MenuDescription which_data_menu() {
  // The items have to stay ordered from least to most data, because the entry blocks compare
  // which_data with < and >= to decide which pieces to compose.
  const std::string name_address = "Name/Address";
  const std::string phone = "Phone/" + name_address;
  const std::string comments = "Comments/" + phone;
  const std::string details = "Rec#/Cats/" + comments;
  return {
      .title = "Which Data",
      .rows =
          {
              {"", "Telephone/Name"},
              {"", ""},
              {"", name_address},
              {"", ""},
              {"", phone},
              {"", ""},
              {"", comments},
              {"", ""},
              {"", details},
              {"", ""},
              {"", "All data"},
              {"", ""},
          },
      .help_page = help_pages::kWhichDataMenu,
      .help_key_count = 6,
      .heading_column = 1,
      .item_column = 7,
  };
}

const MenuDescription kSequenceMenu = {
    .title = "Sequence",
    .rows =
        {{"", "Last Name/Key"}, {"", ""}, {"", "Re-sort"}, {"", ""}, {"", "File Rec#"}, {"", ""}},
    .help_page = help_pages::kSequenceMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

const MenuDescription kPrintPagesMenu = {
    .title = "Print Pages",
    .rows = {{"", "One Side"}, {"", ""}, {"", "Both Sides"}, {"", ""}},
    .help_page = help_pages::kPrintPagesMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

const MenuDescription kPaperMenu = {
    .title = "Paper",
    .rows = {{"", "Single Sheets"}, {"", ""}, {"", "Continuous"}, {"", ""}},
    .help_page = help_pages::kPaperMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

const MenuDescription kCardSizeMenu = {
    .title = "Card Size",
    .rows = {{"", "2 1/6 x 4"}, {"", ""}, {"", "3 x 5"}, {"", ""}},
    .help_page = help_pages::kCardSizeMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

constexpr int kSingleSheets = 1;
constexpr int kContinuous = 2;
// File Rec# is the fifth row of its menu but the third one with text.
constexpr int kFileOrder = 3;

}  // namespace

void choose_print_format(State& state) {
  state.print_format = ask_menu(state, kFormatMenu);
  switch (state.print_format) {
    case pf::kOneUpLabels:
    case pf::kTwoUpLabels:
    case pf::kThreeUpLabels:
    case pf::kCustomLabels:
      // Labels hold just a name line and address lines, so notes are left out; choose_sequence
      // shows this as ", No Notes".
      state.excluded_type = "n";
      break;
    case pf::kAddressBook:
    case pf::kPageSize:
      choose_which_data(state);
      // These choices stop short of comments, so notes are left out here too. A pick outside the
      // range leaves excluded_type as it was.
      if (state.which_data >= which_data::kTelephoneName &&
          state.which_data <= which_data::kPhoneNameAddress)
        state.excluded_type = "n";
      break;
    case pf::kFileCards:
      // excluded_type is not touched for cards, whatever data is picked; notecards have their own
      // layout in compose_notecard_entry.
      choose_which_data(state);
      break;
    default:
      break;
  }
}

void choose_which_data(State& state) {
  state.which_data = ask_menu(state, which_data_menu());
}

void choose_sequence(State& state) {
  if (state.excluded_type == "n") state.status_text += ", No Notes";
  // number_text puts a blank in front of a positive number, so 12 records give ", 12 Recs".
  state.status_text += "," + number_text(state.selection_count) + " Recs";
  // The order of a single record does not matter.
  if (state.selection_count != 1) {
    state.sort_field = ask_menu(state, kSequenceMenu);
    show_working(state);
    // Quitting returns before run_print, so nothing is printed.
    if (state.sort_field == kQuitPick) {
      state.editor.editor_answer.clear();
      return;
    }
    // File Rec# leaves the selection in the order it already has.
    if (state.sort_field != kFileOrder) sort_selection(state);
  }
  run_print(state);
}

void choose_print_sides(State& state) {
  state.PrintJob.print_sides = ask_menu(state, kPrintPagesMenu);
}

int choose_paper(State& state) {
  int pick = kContinuous;
  // With an eject code set up, the user is not asked and the paper counts as continuous.
  if (state.SetupSettings.page_eject != 0)
    state.menu.menu_pick = pick;
  else
    pick = ask_menu(state, kPaperMenu);
  // Whatever is not single sheets becomes "y", a quit included, so a caller has to test the
  // returned pick, as run_page_size does.
  state.PrintJob.continuous_paper = pick == kSingleSheets ? "n" : "y";
  return pick;
}

void choose_card_size(State& state) {
  // A quit is stored like a size, and run_file_cards checks card_size for it before printing.
  state.PrintJob.card_size = ask_menu(state, kCardSizeMenu);
}

}  // namespace cardoro
