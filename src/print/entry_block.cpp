#include "print/entry_block.hpp"

#include <algorithm>
#include <string>

#include "print/line_buffer.hpp"
#include "print/print_formats.hpp"
#include "print/record_pieces.hpp"
#include "state/which_data.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

void compose_details_or_blank(State& state) {
  if (state.which_data >= which_data::kRecordDetails)
    compose_record_piece(state);
  else
    compose_blank_piece(state);
}

void compose_dates_if_asked(State& state) {
  if (state.which_data != which_data::kAllData) return;
  to_slot(state, 10);
  compose_dates_piece(state);
}

// The lower part of an entry: the details line at `details_slot`, the first `text_lines` lines
// of text in the slots under it, then the dates when all data is printed.
void compose_details_text_and_dates(State& state, int details_slot, int text_lines) {
  to_slot(state, details_slot);
  compose_details_or_blank(state);
  for (int i = 1; i <= text_lines; ++i) {
    to_slot(state, details_slot + i);
    compose_text_piece(state, i);
  }
  compose_dates_if_asked(state);
}

void compose_notecard_entry(State& state) {
  to_slot(state, 1);
  compose_name_line(state);
  compose_details_text_and_dates(state, 2, 7);
}

void compose_name_entry(State& state) {
  to_slot(state, 1);
  compose_name_phone_line(state);
  if (state.which_data == which_data::kTelephoneName) return;
  for (int i = 1; i <= 3; ++i) {
    to_slot(state, i + 1);
    compose_address_piece(state, i);
  }
  if (state.which_data < which_data::kComments) return;
  compose_details_text_and_dates(state, 5, 4);
}

// Composes the next record of the selection; false when there is none.
bool compose_next_entry(State& state) {
  PrintRun& run = state.PrintRun;
  if (run.print_index >= state.selection_count) return false;
  read_selected_record(state, ++run.print_index);
  if (is_notecard(state.record))
    compose_notecard_entry(state);
  else
    compose_name_entry(state);
  return true;
}

// The slots compaction looks at: the pieces that which_data can fill.
int compacted_slots(int which_data) {
  if (which_data <= which_data::kPhoneNameAddress) return 4;
  return which_data <= which_data::kRecordDetails ? 9 : 10;
}

// One column of a slot: `width` characters from `offset`; characters past the slot's end are
// blanks.
struct Column {
  int offset;
  int width;

  bool is_blank(const std::string& slot) const {
    for (int i = offset; i < offset + width && i < static_cast<int>(slot.size()); ++i)
      if (slot[static_cast<std::size_t>(i)] != ' ') return false;
    return true;
  }
  std::string part(const std::string& slot) const {
    if (offset >= static_cast<int>(slot.size())) return fitted("", width);
    return fitted(std::string_view(slot).substr(static_cast<std::size_t>(offset)), width);
  }
  void put(std::string& slot, const std::string& text) const {
    if (static_cast<int>(slot.size()) < offset + width)
      slot.resize(static_cast<std::size_t>(offset + width), ' ');
    slot.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(width), text);
  }
};

// Moves the filled parts of the column up into its empty ones; the number of the last filled
// slot afterwards.
int compact_column(State& state, const Column& column, int last_slot) {
  auto& slots = state.LineBuffer.slots;
  const std::string blank = fitted("", column.width);
  int last_filled = 0;
  // The look-ahead never shrinks: once a part has moved up, the slots up to t + ahead are empty.
  int ahead = 1;
  for (int t = 1;; ++t) {
    if (column.is_blank(slots[static_cast<std::size_t>(t)])) {
      while (t + ahead <= last_slot && column.is_blank(slots[static_cast<std::size_t>(t + ahead)]))
        ++ahead;
      if (t + ahead > last_slot) break;
      std::string& from = slots[static_cast<std::size_t>(t + ahead)];
      column.put(slots[static_cast<std::size_t>(t)], column.part(from));
      column.put(from, blank);
    }
    last_filled = t;
    if (t + ahead > last_slot) break;
  }
  return last_filled;
}

}  // namespace

void compose_entry_block(State& state) {
  PrintRun& run = state.PrintRun;
  run.current_column = 0;
  fill_slots(state, " ");
  if (!compose_next_entry(state)) return;
  if (state.print_format != pf::kPageSize) return;
  run.current_column = 1;
  compose_next_entry(state);
}

void compact_block(State& state) {
  const PrintRun& run = state.PrintRun;
  const int last_slot = compacted_slots(state.which_data);
  const int gap = run.column_gap;
  const int width = run.text_width;
  const int left = compact_column(state, {gap, width}, last_slot);
  int right = 0;
  if (static_cast<int>(state.LineBuffer.slots[1].size()) > gap + width)
    right = compact_column(state, {2 * gap + width, width}, last_slot);
  state.PrintRun.block_height = std::max(left, right);
}

}  // namespace cardoro
