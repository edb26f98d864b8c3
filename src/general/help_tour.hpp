// The two general choices that only show help pages: the guided tour of the 14 guide pages, and the
// States/Area Codes reference menu.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Main menu pick 9, with current_operation 9 (the viewer then shows the page counter and the bar
// of keys). Walks the guide, help_pages::kGuideFirst to kGuideLast: Esc stops, Backspace or Left
// goes back a page, any other key on.
void help_pages_tour(State& state);

// Main menu pick 8: the "Miscellaneous" menu of states and area codes. A pick shows its page and
// returns; F1..F6 show the same pages and come back to the menu.
void reference_menu(State& state);

}  // namespace cardoro
