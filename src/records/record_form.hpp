// The record form: the one screen on which a record is typed, for Add, Change and Model. It fills
// the current record and the KeyIndex entry of current_record; saving is the caller's step.
#pragma once

#include <array>
#include <string>

#include "state/state.hpp"

namespace cardoro {

struct FormLine {
  std::string label;  // ends in column 17; "" on continuation lines
  int width = 0;      // 0 ends the form
  int row = 0;
  std::string value;
};

// Lines 1..12; a line of width 0 follows the last one (the notecard form has 10).
struct RecordForm {
  static constexpr int kLines = 12;
  std::array<FormLine, kLines + 2> lines;
  FormLine& line(int n) { return lines[static_cast<std::size_t>(n)]; }
  const FormLine& line(int n) const { return lines[static_cast<std::size_t>(n)]; }
};

// The layouts set labels, widths and rows only; the values stay as they are.
void set_up_person_form(State& state, RecordForm& form);  // record_type "p" or "b"
void set_up_notecard_form(State& state, RecordForm& form);
// The layout of the current record's type.
void set_up_form(State& state, RecordForm& form);

// Empties the values of lines 1..12, as for a new record.
void clear_form_values(RecordForm& form);
// Fills the values from the current record and the KeyIndex entry of current_record.
void record_to_form(const State& state, RecordForm& form);
// Draws the whole form unseen and then shows it at once.
void paint_form(State& state, const RecordForm& form);
// How the person left the form: F2 (Update) to keep what they typed, or a quit (F1, Esc).
enum class FormOutcome { Update, Quit };

// Edits the lines until F2 (Update) or a quit (F1, Esc) and returns which; last_scan_code and
// quit_flag are left as the last field ended.
FormOutcome enter_form(State& state, RecordForm& form);
// Copies the values back into the current record and the KeyIndex entry of current_record.
void form_to_record(State& state, const RecordForm& form);

// The form of a record from its layout to form_to_record: set up, paint, enter, copy back. The
// values must be filled (or cleared) before. Returns how the form was left.
FormOutcome run_record_form(State& state, RecordForm& form);

}  // namespace cardoro
