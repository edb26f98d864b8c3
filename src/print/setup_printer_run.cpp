#include <string>
#include <string_view>

#include "print/page_control.hpp"
#include "print/print_run.hpp"
#include "store/read_record.hpp"
#include "text/number_text.hpp"
#include "ui/printer_stream.hpp"

namespace cardoro {

namespace {

// Longer tokens are words of the notecard, not codes.
constexpr std::size_t kLongestCode = 3;

// Sends the codes written on one notecard line: numbers of 1..255 separated by blanks.
void send_codes(State& state, std::string_view line) {
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view token = line.substr(start, end - start);
    if (token.size() <= kLongestCode) {
      const long code = read_rounded_down(token);
      if (code >= 1 && code <= 255)
        state.printer->printer_write(std::string(1, static_cast<char>(code)));
    }
    start = end + 1;
  }
}

}  // namespace

void run_setup_printer(State& state) {
  show_printing(state);
  for (int position = 1; position <= state.selection_count; ++position) {
    state.current_record = state.SelectionList[static_cast<std::size_t>(position)];
    read_record(state);
    if (!is_notecard(state.record)) continue;
    for (const std::string& line : state.record.text_lines) send_codes(state, line);
  }
  state.printer->close_printer();
}

}  // namespace cardoro
