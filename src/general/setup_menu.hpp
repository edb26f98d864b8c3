// Setup: the printer's page end, the screen colours, the label width and the layout values of the
// printed address book. Every accepted change is written to SETUP.ZD0 at once; there is no undo.
#pragma once

#include <cstdint>
#include <string>

#include "state/state.hpp"

namespace cardoro {

// Main menu pick 11 (V). Runs the Setup menu until it is left with Quit.
void setup_menu(State& state);

// The Page Eject menu, starting on the current setting; Custom asks for the byte to send.
void choose_page_eject(State& state);
// The Vary Color menu: each pick steps one colour on, skipping the other one, and the menu comes
// back in the new colours; leaving it rewrites SETUP.ZD0 whether or not a colour changed.
void vary_colors(State& state);
// The Label Width menu, starting on the current choice.
void choose_label_width(State& state);
// The Left Margin prompt of the printed address book.
void ask_setup_margin(State& state);

// One of the address book's numbers typed in a two-character field, and what it accepts.
struct SettingNumber {
  std::int16_t SetupSettings::*setting;
  const char* prompt;
  int lowest;
  int highest;
  int multiple_of;
};
inline constexpr SettingNumber text_column_width_number{
    &SetupSettings::text_column_width, "Text column width (30-60 spaces): ", 30, 60, 1};
inline constexpr SettingNumber column_spacing_number{&SetupSettings::column_spacing,
                                                     "Spaces betw. columns (2-30): ", 2, 30, 1};
inline constexpr SettingNumber text_lines_number{
    &SetupSettings::text_lines_per_page, "Number text lines/page (8,16,24,32,etc): ", 8, 80, 8};

// Asks until the answer is accepted; a refused value comes back in the field.
void ask_setting_number(State& state, const SettingNumber& number);

// The two characters a number field starts with: the last two of the number's text, or a single
// digit followed by "_" (8 gives "8_").
std::string default_number_text(long n);

// Clears the screen and replaces SETUP.ZD0 with SetupSettings.
void save_settings(State& state);

}  // namespace cardoro
