#include "paper/label_placement.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace cardoro::paper {

namespace {

// Where the printer model puts column 1 of a line, from the sheet's left edge.
constexpr double kColumnOne = 0.25;
// Line spacings are whole 1/216 inches on this printer, n/72 and 1/8 inch included.
constexpr double kSpacingUnit = 1.0 / 216;
// The printer's usual spacings, from the widest: a gap between lines that holds several of
// them is read as the widest it holds a whole number of times (labels whose lines are all one
// apart show the spacing itself).
constexpr long kUsualSpacings[] = {36, 27, 21};
constexpr long kSixLinesAnInch = 36;
// The drawn height of a line of type (11 point DejaVu Sans Mono, ascent and descent), which
// must stay above a label's bottom margin.
constexpr double kTypeHeight = 13.0 / 72;
constexpr double kSameLine = 1e-6;

bool same_style(const TextRun& a, const TextRun& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         std::abs(a.advance - b.advance) < kSameLine;
}

}  // namespace

LabelPlacer::LabelPlacer(const LabelTemplate& label_template, const RunLayout& layout,
                         double form_length)
    : template_(label_template), layout_(layout), form_length_(form_length) {}

double LabelPlacer::line_spacing() const {
  if (spacing_units_ <= 0) return static_cast<double>(kSixLinesAnInch) * kSpacingUnit;
  if (spacing_units_ <= kSixLinesAnInch) return static_cast<double>(spacing_units_) * kSpacingUnit;
  for (long usual : kUsualSpacings) {
    if (spacing_units_ % usual == 0) return static_cast<double>(usual) * kSpacingUnit;
  }
  // A spacing of its own (ESC A, ESC 3) wider than six lines an inch.
  return static_cast<double>(spacing_units_) * kSpacingUnit;
}

void LabelPlacer::note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

std::vector<Sheet> LabelPlacer::place(const Sheet& stream_sheet) {
  std::vector<const TextRun*> runs;
  runs.reserve(stream_sheet.runs.size());
  for (const TextRun& run : stream_sheet.runs) {
    if (std::isfinite(run.top) && std::isfinite(run.x) && run.advance > 0) runs.push_back(&run);
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const TextRun* a, const TextRun* b) { return a->top < b->top; });
  const double sheet_top = static_cast<double>(stream_sheets_) * form_length_;
  ++stream_sheets_;
  std::vector<const TextRun*> line;
  bool have_previous = false;
  double previous_top = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    line.push_back(runs[i]);
    const double top = runs[i]->top;
    if (i + 1 < runs.size() && runs[i + 1]->top - top < kSameLine) continue;
    // The spacing is learnt within a sheet only: the distance across a form feed is none of the
    // stream's spacings.
    if (have_previous) {
      const double units = (top - previous_top) / kSpacingUnit;
      const double whole = std::round(units);
      if (whole >= 1 && whole < 1e6 && std::abs(units - whole) < 0.01)
        spacing_units_ = std::gcd(spacing_units_, static_cast<long>(whole));
    }
    have_previous = true;
    previous_top = top;
    add_line(sheet_top + top, line);
    line.clear();
  }
  return std::exchange(done_, {});
}

void LabelPlacer::add_line(double top, const std::vector<const TextRun*>& runs) {
  const double spacing = line_spacing();
  if (row_open_ && top > row_top_ + (layout_.lines - 1) * spacing + spacing / 2) close_row();
  if (!row_open_) {
    row_.assign(static_cast<std::size_t>(layout_.across), Label{});
    row_top_ = top;
    row_open_ = true;
  }
  const double offset = top - row_top_;
  const long pitch = std::max(layout_.pitch, layout_.width);
  for (const TextRun* run : runs) {
    const double first = std::round((run->x - kColumnOne) / run->advance);
    if (!(std::abs(first) < 1e6)) continue;
    for (std::size_t i = 0; i < run->text.size(); ++i) {
      const long from_margin =
          static_cast<long>(first) + static_cast<long>(i) - layout_.left_margin;
      if (from_margin < 0) continue;
      const long k = from_margin / pitch;
      const long column = from_margin - k * pitch;
      if (k >= layout_.across || column >= layout_.width) continue;
      Label& label = row_[static_cast<std::size_t>(k)];
      if (label.lines.empty() || std::abs(label.lines.back().offset - offset) > kSameLine)
        label.lines.push_back(LabelLine{offset, {}});
      std::vector<TextRun>& pieces = label.lines.back().runs;
      const bool joins = !pieces.empty() && same_style(pieces.back(), *run) &&
                         std::abs(pieces.back().x + static_cast<double>(pieces.back().text.size()) -
                                  static_cast<double>(column)) < kSameLine;
      if (!joins) {
        TextRun piece = *run;
        piece.x = static_cast<double>(column);
        piece.top = 0;
        piece.text.clear();
        pieces.push_back(std::move(piece));
      }
      pieces.back().text.push_back(run->text[i]);
    }
  }
}

void LabelPlacer::close_row() {
  row_open_ = false;
  // A short last row has only the labels that exist; a label of a row is there when it, or one
  // to its right, has text.
  std::size_t count = 0;
  for (std::size_t k = 0; k < row_.size(); ++k) {
    if (!row_[k].lines.empty()) count = k + 1;
  }
  for (std::size_t k = 0; k < count; ++k) put_label(row_[k]);
  row_.clear();
}

void LabelPlacer::put_label(const Label& label) {
  const LabelBox& box = template_.labels[labels_on_sheet_];
  const double room_across = box.width - 2 * box.margin;
  const double room_down = box.height - 2 * box.margin;
  double advance = 0, characters = 0, last_offset = 0;
  for (const LabelLine& line : label.lines) {
    last_offset = std::max(last_offset, line.offset);
    for (const TextRun& run : line.runs) {
      advance = std::max(advance, run.advance);
      characters = std::max(characters, run.x + static_cast<double>(run.text.size()));
    }
  }
  // The label's lines keep their columns: one pitch for the whole label, narrowed when its
  // longest line would pass the margin.
  if (characters * advance > room_across) {
    advance = room_across / characters;
    note("a label line longer than its label was condensed to fit that label");
  }
  double squeeze_down = 1;
  if (last_offset > 0 && last_offset + kTypeHeight > room_down) {
    squeeze_down = std::max(0.0, room_down - kTypeHeight) / last_offset;
    note("a label of more lines than its label holds was drawn with its lines closer");
  }
  for (const LabelLine& line : label.lines) {
    for (const TextRun& run : line.runs) {
      TextRun placed = run;
      placed.x = box.x + box.margin + run.x * advance;
      placed.advance = advance;
      placed.top = box.y + box.margin + line.offset * squeeze_down;
      sheet_.runs.push_back(std::move(placed));
    }
  }
  ++labels_placed_;
  if (++labels_on_sheet_ == template_.labels.size()) {
    done_.push_back(std::move(sheet_));
    sheet_ = Sheet{};
    labels_on_sheet_ = 0;
  }
}

std::vector<Sheet> LabelPlacer::finish() {
  if (row_open_) close_row();
  // A run without a label still comes out as a sheet, as the printer puts out a blank one.
  if (labels_on_sheet_ > 0 || labels_placed_ == 0) {
    done_.push_back(std::move(sheet_));
    sheet_ = Sheet{};
    labels_on_sheet_ = 0;
  }
  return std::exchange(done_, {});
}

}  // namespace cardoro::paper
