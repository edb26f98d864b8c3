#include "print/entry_block.hpp"
#include "print/page_control.hpp"
#include "print/print_options.hpp"
#include "print/print_run.hpp"
#include "print/run_description.hpp"
#include "ui/menu_panel.hpp"

namespace cardoro {

namespace {

constexpr int kCardWidth = 38;
// Card "2 1/6 x 4" and card "3 x 5": the indent of the text and the blank lines after it.
constexpr int kSmallCard = 1;
constexpr int kSmallCardGap = 2;
constexpr int kSmallCardTrail = 1;
constexpr int kLargeCardGap = 7;
constexpr int kLargeCardTrail = 6;
// Blank lines in front of every card but the first, which gets one.
constexpr int kCardLead = 2;
constexpr int kCardLines = 10;

}  // namespace

void run_file_cards(State& state) {
  choose_card_size(state);
  // Quit here leaves the printer opened but unused.
  if (state.PrintJob.card_size == kQuitPick) return;
  PrintRun& run = state.PrintRun;
  const bool small = state.PrintJob.card_size == kSmallCard;
  show_printing(state);
  run.print_index = 0;
  run.feed_lines = 1;
  run.text_width = kCardWidth;
  run.column_gap = small ? kSmallCardGap : kLargeCardGap;
  const int trailing = small ? kSmallCardTrail : kLargeCardTrail;
  describe_card_run(state, kCardLines, kCardLines + trailing + kCardLead);
  for (;;) {
    feed_blank_lines(state);
    compose_entry_block(state);
    print_slots(state, 1, 10);
    run.feed_lines = trailing;
    feed_blank_lines(state);
    if (check_pause(state) || run.print_index >= state.selection_count) break;
    run.feed_lines = kCardLead;
  }
  finish_run(state);
}

}  // namespace cardoro
