// The screen's colours on a curses terminal: with 16 colours one pair for each of the 128
// foreground and background pairs, with 8 the light foregrounds in bold, without colours the
// black-on-white pieces in reverse video.
#pragma once

namespace cardoro {

// Sets up the colour pairs on the terminal curses has just taken; the colours found: 0 (none), 8
// or 16.
int set_up_terminal_colours();

// The curses attributes, and in `pair` the colour pair, that show DOS colour `fg` on `bg` with
// the colours set_up_terminal_colours found; the pair is made on the terminal the first time.
int colour_attributes(int colour_mode, int fg, int bg, short& pair);

}  // namespace cardoro
