// Category revision: the category codes and descriptions edited on one screen, then either saved
// whole to CATEGORY.ZD0 or thrown away by reading the file again.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Main menu pick 7. Edits CategoryTable field by field with form_mode set: F2, or leaving the last
// description forward, saves; F1 or Esc reloads the table from the file. Returns with the screen
// cleared and form_mode off.
void revise_categories(State& state);

// Clears the screen and replaces CATEGORY.ZD0 with CategoryTable.
void save_category_table(State& state);

}  // namespace cardoro
