#include "ui/curses_terminal.hpp"

// The program's own headers come before curses, whose macros (border, clear, ...) would clash.
#include "state/state.hpp"
#include "text/cp437.hpp"
#include "ui/curses_keys.hpp"
#include "ui/glyph_fallbacks.hpp"
#include "ui/key_decoder.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal_colours.hpp"
#include "ui/terminal_signals.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <langinfo.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the settings made before newterm in a block of its own that it never frees when
// newterm fails (an unknown TERM); the program ends right after, so a leak check must not count it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}
#endif

namespace cardoro {

namespace {

std::string terminfo_string(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

// The lines of `text` at most `width` wide, broken at blanks. A size ("80 x 25") stays on one
// line; a word wider than the line is cut into pieces of its width.
std::vector<std::string> wrapped(const std::string& text, int width) {
  const auto line_width = static_cast<std::size_t>(std::max(width, 1));
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word, next;
  while (in >> word) {
    if (word == "x" && !words.empty() && in >> next)
      words.back() += " x " + next;
    else
      words.push_back(word);
  }
  std::vector<std::string> broken;
  std::string line;
  for (const std::string& piece : words) {
    if (!line.empty() && line.size() + 1 + piece.size() <= line_width) {
      line += ' ' + piece;
      continue;
    }
    if (!line.empty()) broken.push_back(line);
    line = piece;
    while (line.size() > line_width) {
      broken.push_back(line.substr(0, line_width));
      line.erase(0, line_width);
    }
  }
  if (!line.empty()) broken.push_back(line);
  return broken;
}

// Curses takes any terminal its database knows, also one that can only type lines (TERM=dumb, an
// editor's shell window): the picture would come out there as run-together text. Such a terminal
// is refused by its description alone, before curses sends it anything. A type the database does
// not know is left to newterm, whose failure names it.
void refuse_a_terminal_that_cannot_draw_the_screen(int output_fd) {
  int found = 0;
  if (setupterm(nullptr, output_fd, &found) != OK) return;
  const bool moves = !terminfo_string("cup").empty();
  const bool clears = !terminfo_string("clear").empty();
  del_curterm(cur_term);
  if (moves && clears) return;
  const char* type = std::getenv("TERM");
  const std::string term = type != nullptr ? type : "";
  if (!moves && !clears)
    throw Stop{"Terminal type \"" + term +
                   "\" cannot move the cursor or clear the screen: try TERM=xterm-256color or "
                   "TERM=vt100",
               1};
  if (!moves)
    throw Stop{"Terminal type \"" + term +
                   "\" cannot move the cursor: try TERM=xterm-256color or TERM=vt100",
               1};
  throw Stop{"Terminal type \"" + term +
                 "\" cannot clear the screen: try TERM=xterm-256color or TERM=vt100",
             1};
}

}  // namespace

CursesTerminal::CursesTerminal(int input_fd, int output_fd, bool colours)
    : input_fd_(input_fd), output_fd_(output_fd) {
  refuse_a_terminal_that_cannot_draw_the_screen(output_fd_);
  // Only the character type decides anything here (UTF-8 or not, what a typed character is):
  // the other categories stay "C", which also spares a dozen locale files at every start.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  single_byte_ = MB_CUR_MAX == 1;
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);

  terminal_signals::install();
  terminal_signals::remember_terminal_modes(output_fd_);

  input_ = ::fdopen(::dup(input_fd_), "r");
  output_ = ::fdopen(::dup(output_fd_), "w");
  if (input_ == nullptr || output_ == nullptr) {
    const int error = errno;
    give_back();
    throw stop_for_errno(error, "terminal");
  }
  screen_ = newterm(nullptr, output_, input_);
  if (screen_ == nullptr) {
    give_back();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
      throw Stop{"TERM is not set: the terminal type is not known", 1};
    throw Stop{std::string("Unknown terminal type \"") + term + "\"", 1};
  }
  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  curs_set(0);
  leaveok(stdscr, TRUE);
  // Curses would look for typed keys between the lines of every update, sending each piece as
  // it goes, to break off a picture that a key would change. Here each picture is what the
  // person must see before their next key counts, so it goes whole, in few writes.
  typeahead(-1);

  // Ctrl-S and Ctrl-Q are keys here, not flow control.
  struct termios modes {};
  if (::tcgetattr(input_fd_, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(input_fd_, TCSANOW, &modes);
    def_prog_mode();
  }

  define_extra_keys();

  color_mode_ = colours ? set_up_terminal_colours() : 0;

  // What endwin would send, for a crash: the keypad back in its normal mode too, or the shell's
  // cursor keys would arrive in the application form.
  terminal_signals::set_restore_sequence(terminfo_string("sgr0") + terminfo_string("rmkx") +
                                         terminfo_string("cnorm") + terminfo_string("rmcup"));
}

CursesTerminal::~CursesTerminal() {
  give_back();
}

void CursesTerminal::give_back() {
  if (screen_ != nullptr) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  if (input_) std::fclose(input_);
  if (output_) std::fclose(output_);
  input_ = output_ = nullptr;
  terminal_signals::forget_terminal();
  terminal_signals::uninstall();
}

bool CursesTerminal::too_small() const {
  return LINES < ScreenConsole::kRows || COLS < ScreenConsole::kColumns;
}

void CursesTerminal::draw_size_notice() {
  erase();
  const std::string sentences[] = {
      "Cardoro needs a terminal of 80 x 25.",
      "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please make it larger.",
  };
  int row = 0;
  for (const std::string& sentence : sentences)
    for (const std::string& line : wrapped(sentence, COLS)) {
      if (row < LINES) mvaddnstr(row, 0, line.c_str(), COLS);
      ++row;
    }
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::apply_resize() {
  struct winsize size {};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
  repaint_ = true;
}

void CursesTerminal::check_signals() {
  terminal_signals::drain_wake();
  terminal_signals::end_if_stopped();
  if (terminal_signals::take_resize()) apply_resize();
}

void CursesTerminal::present(const ScreenConsole& screen) {
  last_screen_ = &screen;
  check_signals();
  if (too_small()) {
    if (repaint_) draw_size_notice();
    repaint_ = false;
    shown_version_ = 0;
    copied_whole_ = false;
    return;
  }
  if (!repaint_ && screen.version() == shown_version_) return;
  // Only the cells that differ from what the window already holds are copied into it: a print
  // run shows its progress count on every poll, and copying all 2000 cells each time took most
  // of its time.
  const bool whole = repaint_ || !copied_whole_;
  if (whole) erase();
  for (int r = 1; r <= ScreenConsole::kRows; ++r) {
    // Most polls change a row or two: the others are passed over whole.
    static_assert(std::has_unique_object_representations_v<Cell>);
    if (!whole &&
        std::memcmp(&screen.cell(r, 1), copied_[r - 1].data(), sizeof copied_[r - 1]) == 0)
      continue;
    for (int c = 1; c <= ScreenConsole::kColumns; ++c) {
      const Cell& cell = screen.cell(r, c);
      Cell& copied = copied_[r - 1][c - 1];
      if (!whole && cell == copied) continue;
      copied = cell;
      short pair = 0;
      const int attributes = colour_attributes(color_mode_, cell.fg, cell.bg, pair);
      if (utf8_) {
        const wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
        cchar_t wide{};
        setcchar(&wide, glyph, static_cast<attr_t>(attributes), pair, nullptr);
        mvadd_wch(r - 1, c - 1, &wide);
      } else {
        mvaddch(r - 1, c - 1,
                static_cast<chtype>(glyph_without_utf8(cell.ch)) | static_cast<chtype>(attributes) |
                    COLOR_PAIR(pair));
      }
    }
  }
  wnoutrefresh(stdscr);
  doupdate();
  shown_version_ = screen.version();
  repaint_ = false;
  copied_whole_ = true;
}

std::string CursesTerminal::poll_key() {
  check_signals();
  for (;;) {
    redraw_if_resized();
    CursesInput input;
    const TerminalInput first = input.next(false);
    if (first.kind == TerminalInput::Kind::None) return "";
    std::string key;
    if (first.kind == TerminalInput::Kind::Code && first.value == KEY_RESIZE)
      apply_resize();
    else
      key = decode_terminal_key(first, input, single_byte_);
    check_signals();
    // While the terminal is too small to show the screen, keys are not acted on unseen.
    if (too_small()) continue;
    if (!key.empty()) return key;
  }
}

void CursesTerminal::redraw_if_resized() {
  if (repaint_ && last_screen_ != nullptr) present(*last_screen_);
}

std::string CursesTerminal::wait_key() {
  for (;;) {
    std::string key = poll_key();
    if (!key.empty()) return key;
    pollfd watched[2] = {{input_fd_, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
    const int ready = ::poll(watched, terminal_signals::wake_fd() >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR) throw stop_for_errno(errno, "terminal");
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // The terminal has gone (closed under the program): end as on SIGHUP.
      terminal_signals::end_for_closed_terminal();
    }
    check_signals();
  }
}

void CursesTerminal::beep() {
  ::beep();
}

}  // namespace cardoro
