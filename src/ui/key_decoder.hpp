// How the inputs that curses hands over become the program's key texts (ui/keys.hpp). Curses
// decodes the sequences that its terminal description (and the presenter's extra ones) knows into
// key codes; everything else comes as bytes, read here: Alt+digit, the rest of a sequence curses
// does not know, the keypad in its application mode, a character of several bytes. No terminal
// is needed: the inputs come from a source, curses in the program and a script in the fuzz test.
#pragma once

#include <string>

namespace cardoro {

struct TerminalInput {
  enum class Kind {
    None,  // nothing came within the wait
    Byte,
    Code,  // a curses key code (KEY_UP, KEY_F(1), ...)
  };
  Kind kind = Kind::None;
  unsigned int value = 0;
  bool operator==(const TerminalInput&) const = default;
};

class TerminalInputSource {
 public:
  virtual ~TerminalInputSource() = default;
  // The next input: only what has already come, or, `within_sequence`, what comes within the
  // wait curses allows inside a sequence (ESCDELAY).
  virtual TerminalInput next(bool within_sequence) = 0;
  // Puts back the input read last (never None), so that it is the next one read.
  virtual void put_back(const TerminalInput& input) = 0;
};

// The key that starts with `first` (a byte or a key code that came) and takes whatever more of
// `source` it needs: one of the key table's texts, or the unknown key. Every input it reads is
// part of the key or put back. `single_byte`: each byte is a character of the locale (or of
// none). A resize (KEY_RESIZE) is no key: the presenter handles it before.
std::string decode_terminal_key(const TerminalInput& first, TerminalInputSource& source,
                                bool single_byte);

}  // namespace cardoro
