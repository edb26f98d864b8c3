#include "ui/curses_terminal.hpp"

// The program's own headers come before curses, whose macros (border, clear, ...) would clash.
#include "state/state.hpp"
#include "text/cp437.hpp"
#include "ui/key_decoder.hpp"
#include "ui/screen_console.hpp"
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
#include <string_view>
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

// Sequences that a terminal with a wrong TERM sends but its terminfo entry does not describe.
struct ExtraKey {
  const char* sequence;
  int code;
};
const ExtraKey kExtraKeys[] = {
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},   {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},   {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},    {"\033OH", KEY_HOME},   {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},   {"\033[F", KEY_END},     {"\033OF", KEY_END},    {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033OM", KEY_ENTER},
};

// The keypad in its application mode (Esc O and a letter): terminal descriptions bind some of its
// keys to keypad codes of their own, differently from one type to another, so these keys are read
// from their bytes instead (by the key decoder); where a description makes one of them a function
// key (vt100), it stays one.
bool is_keypad_code(int code) {
  return code == KEY_A1 || code == KEY_A3 || code == KEY_B2 || code == KEY_C1 || code == KEY_C3 ||
         code > KEY_MAX;
}

// DOS colour numbers have red and blue the other way round from curses.
int curses_color(int dos_color) {
  return (dos_color & 8) | ((dos_color & 1) << 2) | (dos_color & 2) | ((dos_color & 4) >> 2);
}

// Line-drawing characters that a terminal without UTF-8 can still draw.
chtype line_drawing(std::uint8_t byte) {
  switch (byte) {
    case 179:
    case 186:
      return ACS_VLINE;
    case 196:
    case 205:
      return ACS_HLINE;
    case 180:
    case 181:
    case 182:
    case 185:
      return ACS_RTEE;
    case 195:
    case 198:
    case 199:
    case 204:
      return ACS_LTEE;
    case 193:
    case 202:
    case 207:
    case 208:
      return ACS_BTEE;
    case 194:
    case 203:
    case 209:
    case 210:
      return ACS_TTEE;
    case 197:
    case 206:
    case 215:
    case 216:
      return ACS_PLUS;
    case 191:
    case 183:
    case 184:
    case 187:
      return ACS_URCORNER;
    case 192:
    case 200:
    case 211:
    case 212:
      return ACS_LLCORNER;
    case 217:
    case 188:
    case 189:
    case 190:
      return ACS_LRCORNER;
    case 218:
    case 201:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
      return ACS_BLOCK;
    case 24:
    case 30:
      return ACS_UARROW;
    case 25:
    case 31:
      return ACS_DARROW;
    case 26:
    case 16:
      return ACS_RARROW;
    case 27:
    case 17:
      return ACS_LARROW;
    case 248:
      return ACS_DEGREE;
    case 241:
      return ACS_PLMINUS;
    case 242:
      return ACS_GEQUAL;
    case 243:
      return ACS_LEQUAL;
    case 227:
      return ACS_PI;
    case 156:
      return ACS_STERLING;
    case 250:
    case 249:
    case 7:
      return ACS_BULLET;
    case 4:
      return ACS_DIAMOND;
    default:
      return 0;
  }
}

// Curses as the key decoder's source. Bytes are read as they came, also in a locale of characters
// of several bytes: curses' wide reader drops a character whose bytes arrive in two reads (a paste
// cut by the line between them) and a byte that is no character of the locale, both without a
// trace.
class CursesInput final : public TerminalInputSource {
 public:
  TerminalInput next(bool within_sequence) override {
    timeout(within_sequence ? get_escdelay() : 0);
    const int input = getch();
    if (input == ERR) return {};
    return {input >= KEY_MIN ? TerminalInput::Kind::Code : TerminalInput::Kind::Byte,
            static_cast<unsigned int>(input)};
  }
  void put_back(const TerminalInput& input) override { ungetch(static_cast<int>(input.value)); }
};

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

CursesTerminal::CursesTerminal(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd) {
  refuse_a_terminal_that_cannot_draw_the_screen(output_fd_);
  std::setlocale(LC_ALL, "");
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

  // Ctrl-S and Ctrl-Q are keys here, not flow control.
  struct termios modes {};
  if (::tcgetattr(input_fd_, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(input_fd_, TCSANOW, &modes);
    def_prog_mode();
  }

  for (const ExtraKey& extra : kExtraKeys) {
    if (key_defined(extra.sequence) == 0) define_key(extra.sequence, extra.code);
  }
  for (const char letter : std::string_view("pqrstuvwxyjklmnoX")) {
    const char sequence[] = {'\033', 'O', letter, '\0'};
    if (is_keypad_code(key_defined(sequence))) define_key(sequence, 0);
  }

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      color_mode_ = 16;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(static_cast<short>(1 + fg + 16 * bg), static_cast<short>(curses_color(fg)),
                    static_cast<short>(curses_color(bg)));
      // Curses ends every update by going back to pair 0. As the terminal's own colours that costs
      // a reset alone; as light grey on black it would cost both colours again each time. No cell
      // is drawn in pair 0: what lies outside the 80 x 25 screen stays light grey on black.
      use_default_colors();
      short blank_pair = 0;
      bkgdset(static_cast<chtype>(attributes_for(7, 0, blank_pair)) | COLOR_PAIR(blank_pair));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      color_mode_ = 8;
      // Pair 0 is black on black here: black stays a real colour, not the terminal's default.
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (fg + 8 * bg > 0)
            init_pair(static_cast<short>(fg + 8 * bg), static_cast<short>(curses_color(fg)),
                      static_cast<short>(curses_color(bg)));
    }
  }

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

int CursesTerminal::attributes_for(int fg, int bg, short& pair) const {
  pair = 0;
  switch (color_mode_) {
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
      const int attributes = attributes_for(cell.fg, cell.bg, pair);
      if (utf8_) {
        const wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
        cchar_t wide{};
        setcchar(&wide, glyph, static_cast<attr_t>(attributes), pair, nullptr);
        mvadd_wch(r - 1, c - 1, &wide);
      } else {
        chtype shape = line_drawing(cell.ch);
        if (shape == 0) shape = static_cast<unsigned char>(kCp437AsciiLookAlikes[cell.ch]);
        mvaddch(r - 1, c - 1, shape | static_cast<chtype>(attributes) | COLOR_PAIR(pair));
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
