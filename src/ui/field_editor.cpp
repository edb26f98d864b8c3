/*
 * Runs one typed answer, from drawing the field to storing the result. edit_field notes where the
 * field starts and builds an Entry, whose run loop passes keys to handle until one ends the entry;
 * finish then trims and stores the answer. Between keys the text buffer holds exactly length_
 * characters, unused cells being the fill character, and cursor_ runs from 0 to length_, one past
 * the last cell. Settings and results travel through state.editor, so an entry overwrites those of
 * the one before.
 */
#include "ui/field_editor.hpp"

#include <algorithm>
#include <string>

#include "ui/help_viewer.hpp"
#include "ui/keys.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

// The highest character code a field accepts: letters, digits, punctuation and the accented
// letters of code page 437, but no line-drawing or other graphic characters.
constexpr unsigned char kHighestTypedCode = 175;

class Entry {
 public:
  explicit Entry(State& state)
      : state_(state),
        screen_(state.screen()),
        length_(std::max(1, state.editor.editor_max_length)),
        text_(state.editor.editor_initial_text) {
    // The initial text is the value followed by underscores up to the field length.
    if (text_.empty()) text_.assign(length_, fill_char);
    text_.resize(length_, fill_char);
    // The initial text serves one entry only: the next starts empty unless its caller sets a text
    // again.
    state.editor.editor_initial_text.clear();
  }

  void run();

 private:
  std::string cursor_char() const {
    return cursor_ < length_ ? text_.substr(cursor_, 1) : std::string(" ");
  }
  void draw_cursor_cell();
  void redraw();
  void finish();
  // NextKey keeps the loop going and End leads to finish; HelpShown skips finish, because handle
  // has already stored the answer.
  enum class Outcome { NextKey, End, HelpShown };
  Outcome handle(const std::string& key_text);
  // Closes the gap and refills at the end, so the length holds: "ABCD" without place 1 becomes
  // "ACD_".
  void remove_at(int place) {
    text_.erase(place, 1);
    text_ += fill_char;
  }

  State& state_;
  ScreenConsole& screen_;
  const int length_;
  std::string text_;
  int cursor_ = 0;
};

// The trailing cursor_left_char brings the output position back onto the cell, where the next
// typed character must overwrite the block.
void Entry::draw_cursor_cell() {
  inverse_colors(state_);
  screen_.write_text(cursor_char() + cursor_left_char);
  normal_colors(state_);
}

// Draws the whole field again and leaves the output position on the cursor cell, as
// draw_cursor_cell does; typing relies on that.
void Entry::redraw() {
  screen_.move_cursor(state_.editor.field_row, state_.editor.field_column);
  normal_colors(state_);
  screen_.write_text(text_.substr(0, cursor_));
  const int row = screen_.cursor_row();
  const int column = screen_.cursor_column();
  if (cursor_ < length_) {
    inverse_colors(state_);
    screen_.write_text(text_.substr(cursor_, 1));
    normal_colors(state_);
    screen_.write_text(text_.substr(cursor_ + 1));
  }
  // The extra cell after the field shows the cursor once the text is full, and otherwise wipes a
  // block left there by an earlier position.
  if (cursor_ == length_) inverse_colors(state_);
  screen_.write_text(" ");
  normal_colors(state_);
  screen_.write_text("", true);
  screen_.move_cursor(row, column);
}

// Trailing blanks and fill characters are cut, inner ones stay: "A B_ _" gives "A B". The last
// write replaces the inverse cursor cell with a normal one and ends the line.
void Entry::finish() {
  int k = length_;
  while (k > 0 && (text_[k - 1] == ' ' || text_[k - 1] == fill_char)) --k;
  for (int i = k; i < length_; ++i) text_[i] = fill_char;
  redraw();
  normal_colors(state_);
  screen_.write_text(cursor_char(), true);
  state_.editor.editor_answer = text_.substr(0, k);
}

Entry::Outcome Entry::handle(const std::string& key_text) {
  // Cleared for each key, so the caller sees a scan code only if the key that ended the entry was
  // an extended one.
  state_.editor.last_scan_code = 0;
  if (key_text == key::Enter) {
    // The text right of the cursor is dropped.
    for (int i = cursor_; i < length_; ++i) text_[i] = fill_char;
    return Outcome::End;
  }
  if (key_text == key::Esc) {
    state_.editor.quit_flag = true;
    return Outcome::End;
  }
  const bool extended = is_extended(key_text);
  const int scan_code = scan_code_of(key_text);
  if (extended) {
    state_.editor.last_scan_code = scan_code;
    // Unlike Enter, these keep the text right of the cursor.
    if (scan_code == scan::Up || scan_code == scan::Down) return Outcome::End;
  }
  // At the start of the field neither key applies, and both fall through to the beep at the end.
  if (cursor_ > 0) {
    if (key_text == key::Backspace) {
      --cursor_;
      remove_at(cursor_);
      redraw();
      return Outcome::NextKey;
    }
    if (key_text == key::Left) {
      --cursor_;
      redraw();
      return Outcome::NextKey;
    }
  }
  const bool function_key = extended && scan_code >= scan::F1 && scan_code <= scan::F10;
  // A single-character field outside a form gives the function keys to help; elsewhere F1 quits
  // and F2 ends the entry.
  if (length_ == 1 && !state_.editor.form_mode) {
    if (function_key && state_.legend.help_key_count > 0) {
      show_help(state_);
      // Back at once, untrimmed: the caller draws its screen again.
      state_.editor.editor_answer = text_;
      // Set again after the help screen, so the caller still learns which function key was
      // pressed.
      state_.editor.last_scan_code = scan_code;
      state_.editor.quit_flag = false;
      return Outcome::HelpShown;
    }
  } else {
    if (scan_code == scan::F1 && extended) {
      state_.editor.quit_flag = true;
      return Outcome::End;
    }
    if (scan_code == scan::F2 && extended) return Outcome::End;
    if (cursor_ < length_ && extended) {
      if (scan_code == scan::Del) {
        remove_at(cursor_);
        redraw();
        return Outcome::NextKey;
      }
      if (scan_code == scan::Ins) {
        // Makes room at the cursor and lets the last character fall off: "ABCD" with the cursor at
        // 1 becomes "A BC".
        text_.insert(cursor_, 1, ' ');
        text_.resize(length_);
        redraw();
        return Outcome::NextKey;
      }
      if (scan_code == scan::Right) {
        ++cursor_;
        redraw();
        return Outcome::NextKey;
      }
    }
  }
  // Unsigned, so that accented letters compare as 128 to 175 and not as negative numbers; an empty
  // key becomes 0 and is refused.
  const auto code = static_cast<unsigned char>(key_text.empty() ? 0 : key_text[0]);
  if (cursor_ == length_ || extended || key_text.size() != 1 || code < 32 ||
      code > kHighestTypedCode) {
    screen_.beep();
    return Outcome::NextKey;
  }
  // Only the typed cell and the new cursor cell are drawn, since overtyping moves nothing else.
  text_[cursor_] = key_text[0];
  normal_colors(state_);
  screen_.write_text(key_text);
  ++cursor_;
  draw_cursor_cell();
  return length_ == 1 ? Outcome::End : Outcome::NextKey;
}

void Entry::run() {
  screen_.write_text(text_);
  screen_.move_cursor(state_.editor.field_row, state_.editor.field_column);
  // The cursor is drawn before the poll shows the screen, so that the terminal is sent the field
  // once, not the field and then its cursor.
  draw_cursor_cell();
  // Keys typed while the screen was still being drawn are lost.
  while (!screen_.read_key().empty()) {
  }
  Outcome outcome = Outcome::NextKey;
  while (outcome == Outcome::NextKey) outcome = handle(screen_.wait_key());
  if (outcome == Outcome::End) finish();
}

}  // namespace

void save_cursor(State& state) {
  state.editor.field_row = state.screen().cursor_row();
  state.editor.field_column = state.screen().cursor_column();
}

void return_to_field(State& state) {
  state.screen().move_cursor(state.editor.field_row, state.editor.field_column);
}

void edit_field(State& state) {
  // Must come before run, because each redraw starts from the saved position.
  save_cursor(state);
  state.editor.quit_flag = false;
  Entry entry(state);
  entry.run();
}

FieldAnswer edit_field(State& state, const FieldRequest& request) {
  state.editor.editor_max_length = request.max_length;
  state.editor.editor_initial_text = request.initial_text;
  edit_field(state);
  return {state.editor.editor_answer, state.editor.last_scan_code, state.editor.quit_flag};
}

}  // namespace cardoro
