// What the screen program tells a --print-to command of the run it is sending: the format and,
// for labels and file cards, where each label stands in the stream. The renderer places labels
// on a label sheet from this instead of guessing them from the bytes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cardoro::paper {

enum class RunFormat { Unknown, Labels, FileCards, AddressBook, PageSize, SetupPrinter };

struct RunLayout {
  RunFormat format = RunFormat::Unknown;
  // Labels side by side in a row of the stream (file cards: 1).
  int across = 0;
  // Characters of one label's text.
  int width = 0;
  // Characters from the start of one label of a row to the start of the next.
  int pitch = 0;
  // Blanks in front of a row's first label.
  int left_margin = 0;
  // Lines of one label, and lines from the first line of one row to the first of the next.
  int lines = 0;
  int row_lines = 0;
  // File cards only: "3x5" or "2-1/6x4".
  std::string card_size;

  bool places_labels() const {
    return format == RunFormat::Labels || format == RunFormat::FileCards;
  }
};

// The environment variables, as NAME and value, that describe the layout. A format without a
// geometry of its own gives only its name.
std::vector<std::pair<std::string, std::string>> run_layout_environment(const RunLayout& layout);

// Every name run_layout_environment can give, so that a command's environment carries none of an
// earlier run's.
const std::vector<std::string>& run_layout_variable_names();

// The layout the variables describe; `lookup` returns a variable's value or null. A value that is
// missing or out of its range leaves the format Unknown, with why in `problem`.
RunLayout read_run_layout(const std::function<const char*(const char*)>& lookup,
                          std::string& problem);

}  // namespace cardoro::paper
