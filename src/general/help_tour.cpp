#include "general/help_tour.hpp"

#include "ui/help_viewer.hpp"
#include "ui/keys.hpp"
#include "ui/menu_panel.hpp"

namespace cardoro {

namespace {

constexpr int kFirstGuidePage = 50;
constexpr int kPastLastGuidePage = 64;

const MenuDescription kReferenceMenu = {
    "Miscellaneous",
    {
        {"States", "A to M"},
        {"", ""},
        {"", "N to Z"},
        {"", ""},
        {"Area Codes", "From 001-399"},
        {"", ""},
        {"", "From 400-599"},
        {"", ""},
        {"", "From 600-799"},
        {"", ""},
        {"", "From 800-999"},
        {"", ""},
    },
    35,
    6,
    7,
    19,
};
constexpr int kReferencePages = 6;

}  // namespace

void help_pages_tour(State& state) {
  state.editor.last_scan_code = scan::F1;
  for (int page = kFirstGuidePage; page < kPastLastGuidePage; ++page) {
    state.legend.help_page = page;
    state.legend.help_key_count = 1;
    show_help(state);
    const std::string& key = state.last_key_text;
    if (key == std::string(1, escape_char)) return;
    // On the first page there is nothing to go back to: the key shows the next page.
    if (page > kFirstGuidePage && (key == std::string(1, backspace_char) || key == key::Left))
      page -= 2;
  }
}

void reference_menu(State& state) {
  const int pick = ask_menu(state, kReferenceMenu);
  if (pick < 1 || pick > kReferencePages) return;
  // The page of a pick is the page of the function key with its number.
  state.legend.help_page = kReferenceMenu.help_page;
  state.legend.help_key_count = kReferencePages;
  state.editor.last_scan_code = scan::F1 + pick - 1;
  show_help(state);
}

}  // namespace cardoro
