#include "ui/key_decoder.hpp"

// The program's own headers come before curses, whose macros would clash.
#include "text/nearest_letters.hpp"
#include "ui/keys.hpp"

// For its key codes only.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <cwchar>

namespace cardoro {

namespace {

using Kind = TerminalInput::Kind;

bool is_byte(const TerminalInput& input) {
  return input.kind == Kind::Byte;
}

void put_back_what_came(TerminalInputSource& source, const TerminalInput& input) {
  if (input.kind != Kind::None) source.put_back(input);
}

// The keypad in its application mode, which many terminals take on together with the cursor keys'
// (tmux, screen, PuTTY): Esc O and one letter for each key. The presenter makes curses pass these
// on as bytes, except where a description makes one of them a function key (vt100).
char keypad_character(unsigned int letter) {
  if (letter >= 'p' && letter <= 'y') return static_cast<char>('0' + (letter - 'p'));
  switch (letter) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

// The locale's character that starts with the byte `first`; false when the bytes are none.
bool read_character(unsigned int first, TerminalInputSource& source, bool single_byte,
                    unsigned int& character) {
  if (single_byte) {
    const wint_t wide = btowc(static_cast<int>(first));
    character = static_cast<unsigned int>(wide);
    return wide != WEOF;
  }
  // The rest of a character of several bytes follows at once, or within curses' own wait inside a
  // sequence; a byte that cannot go on the character is left for the next key.
  std::mbstate_t state{};
  char byte = static_cast<char>(first);
  for (bool first_byte = true;; first_byte = false) {
    wchar_t wide = 0;
    const std::size_t result = std::mbrtowc(&wide, &byte, 1, &state);
    if (result == static_cast<std::size_t>(-1)) {
      if (!first_byte) source.put_back({Kind::Byte, static_cast<unsigned char>(byte)});
      return false;
    }
    if (result != static_cast<std::size_t>(-2)) {
      character = static_cast<unsigned int>(wide);
      return true;
    }
    const TerminalInput next = source.next(true);
    if (!is_byte(next)) {
      put_back_what_came(source, next);
      return false;
    }
    byte = static_cast<char>(next.value);
  }
}

// The next input when it comes within the wait inside a sequence and is a byte in low..high;
// anything else is put back.
bool sequence_byte(TerminalInputSource& source, unsigned int low, unsigned int high,
                   unsigned int& byte) {
  const TerminalInput next = source.next(true);
  if (is_byte(next) && next.value >= low && next.value <= high) {
    byte = next.value;
    return true;
  }
  put_back_what_came(source, next);
  return false;
}

// Curses hands over an Esc on its own when the bytes after it form no key it knows; what follows
// is already waiting. Esc immediately followed by a digit is Alt+digit: F1..F9, and F10 for 0
// (many terminal emulators keep F1 and F10 for themselves). The rest of a sequence that curses
// does not know (Shift or Ctrl with an arrow or a function key, F11 and F12 on some types) is
// taken whole as one unknown key, and so is Alt with any other character: neither may act as the
// Esc that leaves a form or ends the program, nor leave its bytes behind as typed characters.
std::string escape_sequence(TerminalInputSource& source, bool single_byte) {
  const TerminalInput next = source.next(false);
  const unsigned int value = is_byte(next) ? next.value : 0;
  if (!is_byte(next) || value < 32 || value == 127) {
    put_back_what_came(source, next);
    return key::Esc;
  }
  if (value >= '0' && value <= '9')
    return key::F(value == '0' ? 10 : static_cast<int>(value - '0'));
  unsigned int byte = 0;
  if (value == '[') {
    // Parameter and intermediate bytes, then the final byte (the Linux console's function keys
    // have a second "[" before their letter); anything else is left for later.
    if (!sequence_byte(source, '[', '[', byte)) {
      while (sequence_byte(source, 0x20, 0x3f, byte)) {
      }
    }
    sequence_byte(source, 0x40, 0x7e, byte);
    return key::Unknown;
  }
  if (value == 'O') {
    if (!sequence_byte(source, 0x20, 0x7e, byte)) return key::Unknown;
    const char character = keypad_character(byte);
    return character != 0 ? std::string(1, character) : key::Unknown;
  }
  if (value >= 128) {
    unsigned int character = 0;
    read_character(value, source, single_byte,
                   character);  // the whole character, not its first byte
  }
  return key::Unknown;
}

std::string key_for_code(unsigned int code) {
  if (code >= static_cast<unsigned>(KEY_F(1)) && code <= static_cast<unsigned>(KEY_F(10)))
    return key::F(static_cast<int>(code) - KEY_F0);
  switch (code) {
    case KEY_UP:
      return key::Up;
    case KEY_DOWN:
      return key::Down;
    case KEY_LEFT:
      return key::Left;
    case KEY_RIGHT:
      return key::Right;
    case KEY_IC:
      return key::Ins;
    case KEY_DC:
      return key::Del;
    case KEY_HOME:
      return key::Home;
    case KEY_END:
      return key::End;
    case KEY_PPAGE:
      return key::PgUp;
    case KEY_NPAGE:
      return key::PgDn;
    case KEY_BACKSPACE:
      return key::Backspace;
    case KEY_ENTER:
      return key::Enter;
    default:
      return key::Unknown;
  }
}

}  // namespace

std::string decode_terminal_key(const TerminalInput& first, TerminalInputSource& source,
                                bool single_byte) {
  if (first.kind == Kind::None) return "";
  if (first.kind == Kind::Code) return key_for_code(first.value);
  unsigned int code = first.value;
  switch (code) {
    case 0:
      // Ctrl-@ (Ctrl-Space): a lone code 0 would read as the start of an extended key.
      return key::Unknown;
    case 13:
    case 10:
      return key::Enter;
    case 8:
    case 127:
      return key::Backspace;
    case 27:
      return escape_sequence(source, single_byte);
    default:
      break;
  }
  if (code < 128) return std::string(1, static_cast<char>(code));
  // Outside ASCII: the character of the locale that starts with this byte, as its code page 437
  // byte, or as the one letter that an import would put for it (Ø as Ö, ł as l). A character
  // without such a letter, or bytes that are no character, are refused like any other unknown
  // key. So are the glyphs code page 437 draws for its control codes (a pasted arrow is 27, a
  // note 13): as keys those codes are Esc, Enter, Backspace and the Ctrl keys.
  if (!read_character(code, source, single_byte, code)) return key::Unknown;
  const auto byte = typed_cp437_byte(static_cast<char32_t>(code));
  return byte && *byte >= 32 ? std::string(1, static_cast<char>(*byte)) : key::Unknown;
}

}  // namespace cardoro
