#include "ui/terminal_colours.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <bitset>

namespace cardoro {

namespace {

// Making all 128 pairs at the start was a tenth of the work before the first picture; a screen
// uses a handful, so each is made when a cell first needs it, before curses draws with it.
constexpr int kMostPairs = 128;
std::bitset<kMostPairs + 1> g_pairs_made;

// DOS colour numbers have red and blue the other way round from curses.
int curses_color(int dos_color) {
  return (dos_color & 8) | ((dos_color & 1) << 2) | (dos_color & 2) | ((dos_color & 4) >> 2);
}

void make_pair(short pair, int fg, int bg) {
  if (pair <= 0 || g_pairs_made.test(static_cast<std::size_t>(pair))) return;
  init_pair(pair, static_cast<short>(curses_color(fg)), static_cast<short>(curses_color(bg)));
  g_pairs_made.set(static_cast<std::size_t>(pair));
}

}  // namespace

int set_up_terminal_colours() {
  g_pairs_made.reset();
  int mode = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > kMostPairs) {
      mode = 16;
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
    }
  }
  return mode;
}

int colour_attributes(int colour_mode, int fg, int bg, short& pair) {
  pair = 0;
  switch (colour_mode) {
    case 16:
      pair = static_cast<short>(1 + fg + 16 * bg);
      make_pair(pair, fg, bg);
      return A_NORMAL;
    case 8:
      pair = static_cast<short>((fg & 7) + 8 * bg);
      make_pair(pair, fg & 7, bg);
      return (fg & 8) ? A_BOLD : A_NORMAL;
    default:
      // Without colours, the black-on-white pieces (highlights, messages, the status line) are
      // shown in reverse video.
      return bg == 7 && fg != 7 ? A_REVERSE : A_NORMAL;
  }
}

}  // namespace cardoro
