/*
 * Lets the user change the stored settings, one menu pick at a time. setup_menu loops over its
 * menu and hands each pick to a function that asks a further menu or a prompt, changes
 * state.SetupSettings in place and then calls save_settings, so memory and file are brought
 * together before the menu returns. Quitting the page-eject or label-width menu skips the write.
 * The menus give back item numbers, which the constants and the SetupPick values below must match
 * in order.
 */
#include "general/setup_menu.hpp"

#include "help_pages.hpp"
#include "print/print_questions.hpp"
#include "store/setup_file.hpp"
#include "text/number_text.hpp"
#include "ui/field_editor.hpp"
#include "ui/menu_panel.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

const MenuDescription kSetupMenu = {
    .title = "Setup",
    .rows =
        {
            {"Misc.", "Printer"},
            {"", "Monitor"},
            {"", "Addr. Labels"},
            {"", ""},
            {"Addr. Book", "Left Margin"},
            {"", "Text column width"},
            {"", "Column spacing"},
            {"", "Number text lines"},
            {"", ""},
        },
    .help_page = help_pages::kSetupMenu,
    .help_key_count = 1,
    .heading_column = 2,
    .item_column = 15,
};

const MenuDescription kPageEjectMenu = {
    .title = "Page Eject",
    .rows = {{"", "Default"}, {"", ""}, {"", "Std. Eject"}, {"", ""}, {"", "Custom"}, {"", ""}},
    .help_page = help_pages::kPageEjectMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

const MenuDescription kVaryColorMenu = {
    .title = "Vary Color",
    .rows = {{"", "Foreground"}, {"", ""}, {"", "Background"}, {"", ""}},
    .help_page = help_pages::kVaryColorMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

// The number of the picked item is itself the stored setting, so moving or inserting an item
// changes what an already saved choice stands for.
const MenuDescription kLabelWidthMenu = {
    .title = "Label Width",
    .rows =
        {
            {"", "Laser (2 5/8)"},
            {"", ""},
            {"", "2 1/2 inch"},
            {"", ""},
            {"", "3 inch"},
            {"", "4 inch"},
            {"", "5 inch"},
            {"", ""},
            {"", "Three 1/2 inch"},
            {"", ""},
        },
    .help_page = help_pages::kLabelWidthMenu,
    .help_key_count = 1,
    .heading_column = 5,
    .item_column = 11,
};

// The page-eject values with a menu item of their own; any other byte is "Custom".
constexpr std::int16_t kDefaultEject = 0;
constexpr std::int16_t kStandardEject = 12;
// Picks count the named items, not the rows: "Std. Eject" stands on the third row and is pick 2.
constexpr int kDefaultItem = 1, kStandardItem = 2, kCustomItem = 3;
// 0 is left out because it already stands for the default. A typed 12 is accepted, and the menu
// then opens on "Std. Eject" the next time.
constexpr long kLowestCustomEject = 1, kHighestCustomEject = 255;

constexpr int kBackgroundItem = 2;
// Colours run from 0 to one below these counts, so the foreground has 0 to 15 and the background
// only 0 to 7.
constexpr std::int16_t kColorCount = 16, kBackgroundCount = 8;

// In the order of the named items of kSetupMenu, empty rows not counted: "Left Margin" is the
// fourth name and so pick 4. A new item needs its value at the same place here and a case in
// setup_menu.
enum SetupPick {
  kPrinter = 1,
  kMonitor,
  kLabels,
  kLeftMargin,
  kTextColumnWidth,
  kColumnSpacing,
  kTextLines,
};

// "TOF value (1-255)? " until a byte from 1 to 255 is typed: the field starts empty and no key
// leads out of it otherwise.
std::int16_t ask_custom_eject(State& state) {
  for (;;) {
    show_prompt_screen(state);
    state.screen().write_text("TOF value (1-255)? ");
    // Three characters can hold up to 999, so the range is checked before the value is narrowed to
    // 16 bits.
    const long value = read_rounded(edit_field(state, {.max_length = 3}).answer);
    if (value >= kLowestCustomEject && value <= kHighestCustomEject)
      return static_cast<std::int16_t>(value);
    state.screen().beep();
  }
}

// multiple_of must not be 0; 1 lets every number in the range through. For the text lines, 24
// passes, while 20 lies in the range but leaves 4 when divided by 8.
bool accepts(const SettingNumber& number, long value) {
  return value >= number.lowest && value <= number.highest && value % number.multiple_of == 0;
}

}  // namespace

std::string default_number_text(long n) {
  if (n >= 0 && n < 10) return std::to_string(n) + fill_char;
  // A negative answer keeps its sign in the field, so that the field shows what was refused.
  const std::string text = std::to_string(n);
  // Every number that gets here has at least two characters, so the subtraction cannot go below
  // zero: 45 gives "45", -5 gives "-5" and 100 gives "00".
  return text.substr(text.size() - 2);
}

void save_settings(State& state) {
  state.screen().clear_screen();
  write_setup_file(state);
}

void choose_page_eject(State& state) {
  std::int16_t& page_eject = state.SetupSettings.page_eject;
  // The setting holds a byte and the menu wants an item number, so the byte is turned into the
  // item to start on.
  const int current = page_eject == kDefaultEject    ? kDefaultItem
                      : page_eject == kStandardEject ? kStandardItem
                                                     : kCustomItem;
  switch (ask_menu(state, kPageEjectMenu, current)) {
    case kDefaultItem:
      page_eject = kDefaultEject;
      break;
    case kStandardItem:
      page_eject = kStandardEject;
      break;
    case kCustomItem:
      page_eject = ask_custom_eject(state);
      break;
    // Leaving the menu without a pick returns before the save, so the file is not rewritten.
    default:
      return;
  }
  save_settings(state);
}

void vary_colors(State& state) {
  ScreenConsole& screen = state.screen();
  SetupSettings& settings = state.SetupSettings;
  screen.enable_color();
  screen.hide_cursor();
  for (;;) {
    // Set at the top of each round, so the menu is drawn again in the colours the last pick
    // produced.
    screen.set_colors(settings.foreground_color, settings.background_color,
                      settings.background_color);
    state.status_text.clear();
    const int pick = ask_menu(state, kVaryColorMenu, 1);
    if (pick == kQuitPick) break;
    // One colour steps on, wrapping round, past the value of the other, so that text never
    // disappears into its background.
    if (pick == kBackgroundItem) {
      // Stepping comes before the test, so a pick moves on by at least one. From background 7 the
      // next is 0; if the foreground is 0 too, it goes on to 1. Only one value is barred, so two
      // steps are the most it takes.
      do {
        settings.background_color =
            static_cast<std::int16_t>((settings.background_color + 1) % kBackgroundCount);
      } while (settings.background_color == settings.foreground_color);
    } else {
      do {
        settings.foreground_color =
            static_cast<std::int16_t>((settings.foreground_color + 1) % kColorCount);
      } while (settings.foreground_color == settings.background_color);
    }
  }
  save_settings(state);
}

void choose_label_width(State& state) {
  const int pick = ask_menu(state, kLabelWidthMenu, state.SetupSettings.label_width_choice);
  if (pick == kQuitPick) return;
  state.SetupSettings.label_width_choice = static_cast<std::int16_t>(pick);
  save_settings(state);
}

void ask_setup_margin(State& state) {
  // The question keeps every margin in 1..99, a negative answer included.
  ask_left_margin(state, default_number_text(state.SetupSettings.setup_left_margin));
  // ask_left_margin leaves its answer in the print job, so it is copied from there, and the job's
  // own margin has changed as well.
  state.SetupSettings.setup_left_margin = static_cast<std::int16_t>(state.PrintJob.left_margin);
  save_settings(state);
}

// The member pointer in number names the field to change, so one loop serves all three settings.
void ask_setting_number(State& state, const SettingNumber& number) {
  std::int16_t& setting = state.SetupSettings.*number.setting;
  for (;;) {
    show_prompt_screen(state);
    state.screen().write_text(number.prompt);
    // The quit flag is not looked at: F1 and Esc keep the field's text, which is then the answer.
    // A refused value stays in memory until an accepted one replaces it.
    const long value = read_rounded(
        edit_field(state, {.max_length = 2, .initial_text = default_number_text(setting)}).answer);
    // Stored before it is checked, because the next round fills the field from the setting. With
    // 20 typed for the text lines, 20 is stored, refused with a beep and shown again; 24 then ends
    // the loop. Saving waits until after the loop, so the refused 20 is not written here.
    setting = static_cast<std::int16_t>(value);
    if (accepts(number, value)) break;
    state.screen().beep();
  }
  save_settings(state);
}

// Each round starts on the first item again, whatever was picked before, and only Quit leaves the
// loop.
void setup_menu(State& state) {
  for (;;) {
    state.status_text.clear();
    switch (ask_menu(state, kSetupMenu, 1)) {
      case kPrinter:
        choose_page_eject(state);
        break;
      case kMonitor:
        vary_colors(state);
        break;
      case kLabels:
        choose_label_width(state);
        break;
      case kLeftMargin:
        ask_setup_margin(state);
        break;
      case kTextColumnWidth:
        ask_setting_number(state, text_column_width_number);
        break;
      case kColumnSpacing:
        ask_setting_number(state, column_spacing_number);
        break;
      case kTextLines:
        ask_setting_number(state, text_lines_number);
        break;
      case kQuitPick:
        return;
    }
  }
}

}  // namespace cardoro
