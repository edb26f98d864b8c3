/*
 * Turns the current record into the pieces of a printed entry. read_selected_record comes first
 * and fills state.record; each compose function then builds one text from it and hands it to
 * append_piece. PrintRun.text_width sets how far names are cut or padded, so it must be set before
 * a name is composed.
 */
#include "print/record_pieces.hpp"

#include <algorithm>
#include <cctype>

#include "print/line_buffer.hpp"
#include "state/which_data.hpp"
#include "store/date_stamps.hpp"
#include "store/read_record.hpp"

namespace cardoro {

namespace {

int length(const std::string& text) {
  return static_cast<int>(text.size());
}

}  // namespace

void read_selected_record(State& state, int position) {
  // Positions count from 1, as in the loops of the print runs, and are not checked here.
  state.current_record = state.SelectionList[static_cast<std::size_t>(position)];
  read_record(state);
  NameRecord& record = state.record;
  if (!is_notecard(record)) return;
  record.name = "*";
  record.phone.clear();
  for (std::string& line : record.address_lines) line.clear();
}

void compose_name_line(State& state) {
  const NameRecord& record = state.record;
  if (is_business(record)) {
    append_piece(state, record.name);
    return;
  }
  const int width = state.PrintRun.text_width;
  std::string name = record.name;
  // With a width of 37, a name of 30 and a key of 10, the name is cut to 26, so that name, blank
  // and key fill the 37 exactly. The condition means that resize shortens the name and does not
  // pad it; a key as wide as the column leaves no name.
  if (width <= length(name) + length(record.key))
    name.resize(static_cast<std::size_t>(std::max(0, width - length(record.key) - 1)));
  append_piece(state, name + " " + record.key);
}

void compose_name_phone_line(State& state) {
  const NameRecord& record = state.record;
  const int width = state.PrintRun.text_width;
  std::string text = is_business(record) ? record.name : record.key + ", " + record.name;
  const bool no_phone = state.which_data == which_data::kNameAddress || record.phone.empty();
  const std::string phone = no_phone ? std::string() : record.phone;
  const char filler = no_phone ? ' ' : '.';
  const int room = width - length(phone);
  // A 12-character phone in 37 columns leaves room for 25. A text of 24 or more is cut to 24 and
  // gets one filler; a shorter one is padded to 25, so the phone ends at the right edge either
  // way.
  if (room <= length(text) + 1) {
    text.resize(static_cast<std::size_t>(std::max(0, room - 1)));
    text += filler;
  } else {
    text.resize(static_cast<std::size_t>(room), filler);
  }
  append_piece(state, text + phone);
}

void compose_entry_name(State& state) {
  // A notecard prints as "* " and its key; the phone line would give the key, a comma and the "*".
  if (is_notecard(state.record))
    compose_name_line(state);
  else
    compose_name_phone_line(state);
}

// i counts from 1 while the array starts at 0; the caller keeps it in range.
void compose_address_piece(State& state, int i) {
  append_piece(state, state.record.address_lines[static_cast<std::size_t>(i - 1)]);
}

void compose_text_piece(State& state, int i) {
  append_piece(state, state.record.text_lines[static_cast<std::size_t>(i - 1)]);
}

void compose_record_piece(State& state) {
  const NameRecord& record = state.record;
  std::string text = " Rec#" + number_text(state.current_record);
  if (!record.categories.empty()) text += "  Cat(s): " + record.categories;
  text += "  Type: ";
  // toupper is undefined for negative values, hence the cast to unsigned char.
  if (!record.record_type.empty())
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(record.record_type[0])));
  append_piece(state, text);
}

void compose_dates_piece(State& state) {
  append_piece(state, date_line(state.record.date_added, state.record.date_changed));
}

}  // namespace cardoro
