// The list of the categories at the right of record screens and of the category prompt.
#pragma once

#include "state/state.hpp"

namespace cardoro {

void show_category_panel(State& state);

}  // namespace cardoro
