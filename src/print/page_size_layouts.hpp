// Page Size lists: the page header and the line of the two-column phone list.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Starts a page: counts its number and, when the list has a title, prints a blank line, the line
// with the date, the title and the page number, and two blank lines. header_lines and
// lines_on_page are then the lines the header took. The LineBuffer is left as it is: it may hold
// the page's first block.
void compose_page_header(State& state);

// Composes into slot 1 the phone list line of the entries at selection positions `left` and
// `right`; the right-hand column only when `right` is within the selection.
void compose_phone_line(State& state, int left, int right);

}  // namespace cardoro
