#include "records/record_form.hpp"

#include <algorithm>
#include <string_view>

#include "records/category_panel.hpp"
#include "state/label_lines.hpp"
#include "state/record_layout.hpp"
#include "text/text_fields.hpp"
#include "ui/field_editor.hpp"
#include "ui/keys.hpp"
#include "ui/menu_panel.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kFieldColumn = 20;
constexpr int kLabelColumn = 7;
constexpr std::size_t kLabelEnd = 11;  // labels end in column 17
constexpr int kMessageRow = 25;
constexpr int kMessageColumn = 55;
constexpr std::size_t kMessageLength = 25;

struct LineLayout {
  const char* label;
  std::size_t width;
  int row;  // 0: the row of the first or second line, kept in the state
};

// The person/business layout from line 3 on; lines 1 and 2 depend on the type.
constexpr std::array<LineLayout, 10> kPersonLines = {{
    {"Address:", address_line_length, 6},
    {"", address_line_length, 7},
    {"", address_line_length, 8},
    {"Phone:", phone_length, 10},
    {"Categories:", record_category_length, 12},
    {"Re-sort:", resort_length, 14},
    {"Comments:", text_line_length, 16},
    {"", text_line_length, 17},
    {"", text_line_length, 18},
    {"", text_line_length, 19},
}};

constexpr std::array<LineLayout, 10> kNotecardLines = {{
    {"Key:", index_key_length, 0},
    {"Categories:", record_category_length, 0},
    {"Re-sort:", resort_length, 6},
    {"Comments:", text_line_length, 8},
    {"", text_line_length, 9},
    {"", text_line_length, 10},
    {"", text_line_length, 11},
    {"", text_line_length, 12},
    {"", text_line_length, 13},
    {"", text_line_length, 14},
}};

// The lines number the record's fields in this order: the two name lines, the address lines,
// phone, categories, re-sort and the comment lines; a notecard's key, categories, re-sort and its
// text lines.
static_assert(2 + address_line_count + 3 + comment_line_count == RecordForm::kLines);
static_assert(kPersonLines.size() + 2 == RecordForm::kLines);
static_assert(kNotecardLines.size() == 3 + notecard_line_count);

// The label-width warnings, widest label first: the first width that a name or address line
// exceeds is the one shown.
struct LabelWarning {
  std::size_t width;
  const char* message;
};
constexpr std::array<LabelWarning, 3> kLabelWarnings = {{
    {28, "3 inch Label exceeded    "},
    {24, "2 5/8 inch Label exceeded"},
    {23, "2 1/2 inch Label exceeded"},
}};

constexpr const char* kCategoryNotDefined = "Category not defined     ";

void set_layout(FormLine& line, const char* label, std::size_t width, int row) {
  line.label = label;
  line.width = static_cast<int>(width);
  line.row = row;
}

void show_message(State& state, std::string_view message, bool highlighted) {
  if (highlighted) inverse_colors(state);
  write_at(state.screen(), kMessageRow, kMessageColumn, message);
  normal_colors(state);
}

// The first typed character that is no category code, or npos. A blank code matches nothing.
std::size_t first_undefined_code(const State& state, std::string_view categories) {
  for (std::size_t i = 0; i < categories.size(); ++i) {
    bool defined = false;
    for (int k = 1; k <= category_count && !defined; ++k)
      defined = state.CategoryTable.code(k) == categories.substr(i, 1);
    if (!defined) return i;
  }
  return std::string_view::npos;
}

// The longest line that an address label would print: the name line and the three address lines.
std::size_t longest_label_line(const State& state, const RecordForm& form) {
  return longest_line(label_lines(is_personal(state.record), form.line(1).value, form.line(2).value,
                                  {form.line(3).value, form.line(4).value, form.line(5).value}));
}

void check_label_width(State& state, const RecordForm& form) {
  if (is_notecard(state.record)) {
    show_message(state, std::string(kMessageLength, ' '), false);
    return;
  }
  const std::size_t longest = longest_label_line(state, form);
  for (const LabelWarning& warning : kLabelWarnings) {
    if (longest > warning.width) {
      show_message(state, warning.message, true);
      return;
    }
  }
  show_message(state, std::string(kMessageLength, ' '), false);
}

// The checks after each field: an undefined category code, else the label widths.
void check_line(State& state, const RecordForm& form, int n) {
  const FormLine& line = form.line(n);
  if (line.label.starts_with("Cat") &&
      first_undefined_code(state, line.value) != std::string::npos) {
    state.screen().beep();
    show_message(state, kCategoryNotDefined, true);
    return;
  }
  check_label_width(state, form);
}

void edit_line(State& state, RecordForm& form, int n) {
  FormLine& line = form.line(n);
  ScreenConsole& screen = state.screen();
  screen.move_cursor(line.row, kFieldColumn);
  std::string answer =
      edit_field(state, {.max_length = line.width, .initial_text = line.value}).answer;
  // "=" alone as the business name repeats the key.
  if (is_business(state.record) && n == 2 && answer == "=") {
    answer = form.line(1).value;
    // Padded with the field's underscores, so no part of the "=" stays on screen when the key is
    // empty.
    std::string shown = answer;
    shown.resize(static_cast<std::size_t>(line.width), fill_char);
    normal_colors(state);
    write_at(screen, line.row, kFieldColumn, shown);
  }
  line.value = answer;
}

}  // namespace

void set_up_person_form(State& state, RecordForm& form) {
  const bool business = is_business(state.record);
  set_layout(form.line(1), business ? "Key:" : "First:", business ? index_key_length : name_length,
             state.form_rows[0]);
  set_layout(form.line(2),
             business ? "Bus. Name:" : "Last:", business ? name_length : index_key_length,
             state.form_rows[1]);
  for (std::size_t i = 0; i < kPersonLines.size(); ++i) {
    const LineLayout& layout = kPersonLines[i];
    set_layout(form.line(static_cast<int>(i) + 3), layout.label, layout.width, layout.row);
  }
  form.line(RecordForm::kLines + 1).width = 0;
}

void set_up_notecard_form(State& state, RecordForm& form) {
  for (std::size_t i = 0; i < kNotecardLines.size(); ++i) {
    const LineLayout& layout = kNotecardLines[i];
    const int row = layout.row != 0 ? layout.row : state.form_rows[i];
    set_layout(form.line(static_cast<int>(i) + 1), layout.label, layout.width, row);
  }
  for (int n = static_cast<int>(kNotecardLines.size()) + 1; n <= RecordForm::kLines + 1; ++n)
    set_layout(form.line(n), "", 0, 0);
}

void set_up_form(State& state, RecordForm& form) {
  if (is_notecard(state.record))
    set_up_notecard_form(state, form);
  else
    set_up_person_form(state, form);
}

void clear_form_values(RecordForm& form) {
  for (int n = 1; n <= RecordForm::kLines; ++n) form.line(n).value.clear();
}

void record_to_form(const State& state, RecordForm& form) {
  const NameRecord& record = state.record;
  const IndexEntry& entry = current_entry(state);
  if (is_notecard(state.record)) {
    form.line(1).value = entry.key;
    form.line(2).value = record.categories;
    form.line(3).value = entry.resort;
    for (int i = 0; i < static_cast<int>(notecard_line_count); ++i)
      form.line(4 + i).value =
          strip_trailing_blanks(record.text_lines[static_cast<std::size_t>(i)]);
    return;
  }
  if (is_personal(state.record)) {
    form.line(1).value = record.name;
    form.line(2).value = record.key;
  } else {
    form.line(1).value = entry.key;
    form.line(2).value = record.name;
  }
  for (int i = 0; i < static_cast<int>(address_line_count); ++i)
    form.line(3 + i).value = record.address_lines[static_cast<std::size_t>(i)];
  form.line(6).value = record.phone;
  form.line(7).value = record.categories;
  form.line(8).value = entry.resort;
  for (int i = 0; i < static_cast<int>(comment_line_count); ++i)
    form.line(9 + i).value = strip_trailing_blanks(record.text_lines[static_cast<std::size_t>(i)]);
}

void paint_form(State& state, const RecordForm& form) {
  ScreenConsole& screen = state.screen();
  normal_colors(state);
  screen.clear_screen();
  screen.show_page(1);
  show_status_line(state);
  // The legend offers F1 Quit and F2 Update, but no function key opens a help page inside the
  // form; the screens after the form find Help on both keys again.
  screen.move_cursor(1, 1);
  draw_key_legend(state, {2, " Quit  ", " Update"});
  set_help_labels(state);
  show_category_panel(state);
  normal_colors(state);
  for (int n = 1; form.line(n).width > 0; ++n) {
    const FormLine& line = form.line(n);
    write_at(screen, line.row, kLabelColumn,
             std::string(kLabelEnd - std::min(kLabelEnd, line.label.size()), ' ') + line.label);
    write_at(screen, line.row, kFieldColumn,
             std::string(static_cast<std::size_t>(line.width), fill_char));
    write_at(screen, line.row, kFieldColumn, line.value);
  }
  write_at(screen, 1, 52, "Rec#");
  screen.write_number(state.current_record);
  screen.show_page(0);
}

FormOutcome enter_form(State& state, RecordForm& form) {
  int n = 1;
  for (;;) {
    edit_line(state, form, n);
    check_line(state, form, n);
    if (state.editor.quit_flag) return FormOutcome::Quit;
    if (state.editor.last_scan_code == scan::F2) return FormOutcome::Update;
    // Up on the first line goes on to the second; Enter and Down on the last line stay on it.
    if (state.editor.last_scan_code == scan::Up && n > 1)
      --n;
    else if (form.line(n + 1).width > 0)
      ++n;
  }
}

void form_to_record(State& state, const RecordForm& form) {
  NameRecord& record = state.record;
  IndexEntry& entry = current_entry(state);
  if (is_notecard(state.record)) {
    entry.key = form.line(1).value;
    record.categories = form.line(2).value;
    entry.resort = form.line(3).value;
    for (int i = 0; i < static_cast<int>(notecard_line_count); ++i)
      record.text_lines[static_cast<std::size_t>(i)] = form.line(4 + i).value;
  } else {
    if (is_personal(state.record)) {
      record.key = form.line(2).value;
      record.name = form.line(1).value;
    } else {
      entry.key = form.line(1).value;
      record.name = form.line(2).value;
    }
    for (int i = 0; i < static_cast<int>(address_line_count); ++i)
      record.address_lines[static_cast<std::size_t>(i)] = form.line(3 + i).value;
    record.phone = form.line(6).value;
    record.categories = form.line(7).value;
    entry.resort = form.line(8).value;
    for (int i = 0; i < static_cast<int>(comment_line_count); ++i)
      record.text_lines[static_cast<std::size_t>(i)] = form.line(9 + i).value;
  }
  entry.type_and_categories = record.record_type + record.categories;
}

FormOutcome run_record_form(State& state, RecordForm& form) {
  set_up_form(state, form);
  paint_form(state, form);
  const FormOutcome outcome = enter_form(state, form);
  form_to_record(state, form);
  return outcome;
}

}  // namespace cardoro
