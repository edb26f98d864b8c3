// The print dialogue: the format, how much of each record, the order, and the small menus of
// paper, card size and sides. The answers go into print_format, which_data, excluded_type,
// sort_field and PrintJob.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// The Format menu, asked before the records are chosen. Sets print_format (10 on quit) and the
// exclusion of notecards from the searches: excluded_type "n" for the label formats, and for the
// Address Book and Page Size when only names, phones and addresses are printed. These two and File
// Cards also ask Which Data.
void choose_print_format(State& state);

// The Which Data menu; sets which_data (10 on quit).
void choose_which_data(State& state);

// With the SelectionList filled: extends the status line with ", No Notes" (when notecards are
// left out) and the record total, asks the Sequence menu (not for a single record), sorts, and
// runs the print. Quit in the Sequence menu prints nothing. Ends with editor_answer "".
void choose_sequence(State& state);

// The Print Pages menu; sets PrintJob.print_sides (10 on quit).
void choose_print_sides(State& state);

// The Paper menu, shown only with the "Default" page eject; any other eject counts as continuous
// paper. Sets PrintJob.continuous_paper ("n" single sheets, else "y") and returns the pick
// (kQuitPick on quit), which it also leaves in menu_pick.
int choose_paper(State& state);

// The Card Size menu; sets PrintJob.card_size (10 on quit).
void choose_card_size(State& state);

}  // namespace cardoro
