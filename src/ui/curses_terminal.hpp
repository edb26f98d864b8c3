// The terminal presenter and key reader, on ncursesw.
//
// It copies the visible page of the screen model into curses and lets curses send only what
// changed; every code page 437 byte is drawn as its glyph. Keys are decoded by curses (with extra
// sequences for terminals whose TERM is not quite right) and turned into the program's key texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ui/screen_console.hpp"
#include "ui/terminal.hpp"

struct screen;

namespace cardoro {

class CursesTerminal final : public Terminal {
 public:
  // Takes the terminal on these descriptors (normally standard input and output); a failure is a
  // Stop naming it. The destructor gives the terminal back as it found it. Without `colours` it
  // draws as on a terminal that has none.
  CursesTerminal(int input_fd = 0, int output_fd = 1, bool colours = true);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const ScreenConsole& screen) override;
  std::string poll_key() override;
  std::string wait_key() override;
  void beep() override;

  bool utf8() const { return utf8_; }
  int colors() const { return color_mode_; }

 private:
  // Undoes the constructor: the terminal, its files and the signal handlers.
  void give_back();
  void check_signals();
  void apply_resize();
  void redraw_if_resized();
  bool too_small() const;
  void draw_size_notice();

  int input_fd_, output_fd_;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  struct screen* screen_ = nullptr;
  bool utf8_ = false;
  bool single_byte_ = false;  // every byte is a character of the locale (or of none)
  int color_mode_ = 0;        // 0 none, 8 or 16 colours
  std::uint64_t shown_version_ = 0;
  bool repaint_ = true;
  // The cells last copied into the curses window; they stand for the window only once a whole
  // page has been copied since it was last erased.
  ScreenConsole::Page copied_{};
  bool copied_whole_ = false;
  const ScreenConsole* last_screen_ = nullptr;
};

}  // namespace cardoro
