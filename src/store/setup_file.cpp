/*
 * Turns the settings into one line of decimal text and back, both driven by a single table whose
 * order is the order of the file. Writing puts the values out as they stand; the checks are made
 * on reading, first each value against its own range, then the rules that a range cannot express.
 * Loading assigns the decoded settings as a whole, so a stop while decoding leaves the old ones in
 * place.
 */
#include "store/setup_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "text/number_text.hpp"

namespace cardoro {

namespace {

// The member a number of the file goes to, with both ends of its range included.
struct Setting {
  std::int16_t SetupSettings::*field;
  long low, high;
};

// In the order of the file, with the ranges the setup editors keep.
constexpr std::array<Setting, 8> kSettings{{
    {&SetupSettings::foreground_color, 0, 15},
    {&SetupSettings::background_color, 0, 7},
    {&SetupSettings::page_eject, 0, 255},
    {&SetupSettings::label_width_choice, 1, 6},
    {&SetupSettings::setup_left_margin, 1, 99},
    {&SetupSettings::text_column_width, 30, 60},
    {&SetupSettings::column_spacing, 2, 30},
    {&SetupSettings::text_lines_per_page, 8, 80},
}};

constexpr std::int16_t kBookLineStep = 8;
constexpr std::int16_t kLightGrey = 7, kBlack = 0, kBrightWhite = 15;

}  // namespace

std::string encode_setup_file(const SetupSettings& settings) {
  std::string text;
  for (const Setting& setting : kSettings) {
    if (!text.empty()) text += ',';
    text += std::to_string(settings.*setting.field);
  }
  return text + "\r\n";
}

SetupSettings decode_setup_file(std::string_view bytes) {
  static_assert(number_file_limit == 4096, "the stop below names the bound");
  const HeadItems head = number_items_within(bytes, number_file_limit, kSettings.size());
  // Tested before the count, so numbers cut off by the limit are not reported as missing.
  if (!head.complete) throw file_stop("Settings past the first 4096 bytes", setup_file_name);
  const auto& items = head.items;
  if (items.size() < kSettings.size()) throw file_stop("Input past end", setup_file_name);
  SetupSettings settings;
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    // Clamped while still a long: 70000 for page_eject becomes 255 instead of wrapping in 16 bits.
    const long value = std::clamp(read_rounded(items[i]), kSettings[i].low, kSettings[i].high);
    settings.*kSettings[i].field = static_cast<std::int16_t>(value);
  }
  // Integer division drops the remainder: 66 / 8 * 8 is 64. The low end, 8, is itself a multiple,
  // so the result stays in range.
  settings.text_lines_per_page =
      static_cast<std::int16_t>(settings.text_lines_per_page / kBookLineStep * kBookLineStep);
  // Has to follow the clamping, which can make the two equal: a background of 9 becomes 7, and a
  // foreground of 7 then turns black.
  if (settings.foreground_color == settings.background_color)
    settings.foreground_color = settings.background_color == kLightGrey ? kBlack : kBrightWhite;
  return settings;
}

void load_setup_settings(State& state) {
  state.SetupSettings =
      decode_setup_file(state.data_dir->read_head(setup_file_name, number_file_read_length));
}

void write_setup_file(State& state) {
  state.data_dir->replace_file(setup_file_name, encode_setup_file(state.SetupSettings));
}

}  // namespace cardoro
