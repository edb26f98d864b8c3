#include "ui/terminal_colours.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace cardoro {

namespace {

// DOS colour numbers have red and blue the other way round from curses.
int curses_color(int dos_color) {
  return (dos_color & 8) | ((dos_color & 1) << 2) | (dos_color & 2) | ((dos_color & 4) >> 2);
}

}  // namespace

int set_up_terminal_colours() {
  int mode = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      mode = 16;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(curses_color(fg)),
                    static_cast<short>(curses_color(bg)));
      // Curses ends every update by going back to pair 0. As the terminal's own colours that costs
      // a reset alone; as light grey on black it would cost both colours again each time. No cell
      // is drawn in pair 0: what lies outside the 80 x 25 screen stays light grey on black.
      use_default_colors();
      short blank_pair = 0;
      bkgdset(static_cast<chtype>(colour_attributes(16, 7, 0, blank_pair)) |
              COLOR_PAIR(blank_pair));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      mode = 8;
      // Pair 0 is black on black here: black stays a real colour, not the terminal's default.
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (fg + 8 * bg > 0)
            init_pair(static_cast<short>(fg + 8 * bg), static_cast<short>(curses_color(fg)),
                      static_cast<short>(curses_color(bg)));
    }
  }
  return mode;
}

int colour_attributes(int colour_mode, int fg, int bg, short& pair) {
  pair = 0;
  switch (colour_mode) {
    case 16:
      pair = static_cast<short>(1 + fg + 16 * bg);
      return A_NORMAL;
    case 8:
      pair = static_cast<short>((fg & 7) + 8 * bg);
      return (fg & 8) ? A_BOLD : A_NORMAL;
    default:
      // Without colours, the black-on-white pieces (highlights, messages, the status line) are
      // shown in reverse video.
      return bg == 7 && fg != 7 ? A_REVERSE : A_NORMAL;
  }
}

}  // namespace cardoro
