/*
 * Paints the current record at fixed screen rows, the header block in inverse colours and the
 * fields below it in normal ones. The data comes from two places: state.record must already hold
 * the record that was read, and current_record must be its slot, because the re-sort text is taken
 * from the KeyIndex.
 */
#include "records/record_display.hpp"

#include <string_view>

#include "state/record_layout.hpp"
#include "store/date_stamps.hpp"
#include "ui/prompts.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kColumn = 7;
constexpr int kHeaderFirstRow = 3;
constexpr int kHeaderLastRow = 6;
constexpr std::size_t kHeaderWidth = 37;

// Ends the line after the text, which leaves the output position at column 1 of the next row.
void write_line(ScreenConsole& screen, int row, std::string_view text) {
  screen.move_cursor(row, kColumn);
  screen.write_text(text, true);
}

void show_header(State& state) {
  ScreenConsole& screen = state.screen();
  const NameRecord& record = state.record;
  inverse_colors(state);
  // Blanks columns 7 to 43 first, so the gaps between the header texts are inverse as well;
  // filling later would wipe the texts out.
  for (int row = kHeaderFirstRow; row <= kHeaderLastRow; ++row)
    write_at(screen, row, kColumn, std::string(kHeaderWidth, ' '));
  write_at(screen, 3, kColumn, "Record: # " + std::to_string(state.current_record));
  write_at(screen, 3, 28, "Type: " + type_name(record.record_type));
  write_at(screen, 4, kColumn, " " + date_line(record.date_added, record.date_changed));
  write_at(screen, 5, kColumn, "Cat(s): " + record.categories);
  // The record reader leaves resort alone; the index holds the record's re-sort text.
  write_at(screen, 5, 25,
           "Re-sort: " + state.KeyIndex[static_cast<std::size_t>(state.current_record)].resort);
  write_at(screen, 6, kColumn, "   Key: " + record.key);
  normal_colors(state);
}

}  // namespace

std::string type_name(const std::string& record_type) {
  if (is_personal(record_type)) return "Personal";
  if (is_business(record_type)) return "Business";
  if (is_notecard(record_type)) return "Notecard";
  return "";
}

void show_record(State& state) {
  ScreenConsole& screen = state.screen();
  const NameRecord& record = state.record;
  show_status_line(state);
  show_header(state);
  // The seven text lines take rows 9 to 15. Returning here keeps name, address and phone, which a
  // notecard does not have, off the screen.
  if (is_notecard(record)) {
    for (int i = 0; i < static_cast<int>(notecard_line_count); ++i)
      write_line(screen, 9 + i, record.text_lines[static_cast<std::size_t>(i)]);
    return;
  }
  // A personal record keeps its last name in the key, so both parts are joined.
  write_line(screen, 8, is_personal(record) ? record.name + " " + record.key : record.name);
  // An empty line still takes its row, so the phone stays on row 13.
  for (int i = 0; i < static_cast<int>(address_line_count); ++i)
    write_line(screen, 9 + i, record.address_lines[static_cast<std::size_t>(i)]);
  write_line(screen, 13, record.phone);
  for (int i = 0; i < static_cast<int>(comment_line_count); ++i)
    write_line(screen, 15 + i, record.text_lines[static_cast<std::size_t>(i)]);
}

}  // namespace cardoro
