// The key reader on curses: the sequences curses is taught beyond the terminal's description, and
// curses as the key decoder's source of inputs.
#pragma once

#include "ui/key_decoder.hpp"

namespace cardoro {

// Teaches curses, once it has taken the terminal, the sequences of terminals whose TERM is not
// quite right, and leaves the keypad's application-mode keys to the key decoder.
void define_extra_keys();

// Curses as the key decoder's source. Bytes are read as they came, also in a locale of characters
// of several bytes: curses' wide reader drops a character whose bytes arrive in two reads (a paste
// cut by the line between them) and a byte that is no character of the locale, both without a
// trace.
class CursesInput final : public TerminalInputSource {
 public:
  TerminalInput next(bool within_sequence) override;
  void put_back(const TerminalInput& input) override;
};

}  // namespace cardoro
