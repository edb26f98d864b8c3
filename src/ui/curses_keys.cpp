#include "ui/curses_keys.hpp"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <string_view>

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

}  // namespace

void define_extra_keys() {
  for (const ExtraKey& extra : kExtraKeys) {
    if (key_defined(extra.sequence) == 0) define_key(extra.sequence, extra.code);
  }
  for (const char letter : std::string_view("pqrstuvwxyjklmnoX")) {
    const char sequence[] = {'\033', 'O', letter, '\0'};
    if (is_keypad_code(key_defined(sequence))) define_key(sequence, 0);
  }
}

TerminalInput CursesInput::next(bool within_sequence) {
  timeout(within_sequence ? get_escdelay() : 0);
  const int input = getch();
  if (input == ERR) return {};
  return {input >= KEY_MIN ? TerminalInput::Kind::Code : TerminalInput::Kind::Byte,
          static_cast<unsigned int>(input)};
}

void CursesInput::put_back(const TerminalInput& input) {
  ungetch(static_cast<int>(input.value));
}

}  // namespace cardoro
