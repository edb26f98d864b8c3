// Places the labels of a label or file card run, as the printer model drew them on continuous
// forms, into the label rectangles of a template's sheets: in the run's order, across and down,
// each label's text inside its rectangle's markup margin. It takes the stream's sheets one by one
// and hands back each template sheet as soon as its last label is placed.
#pragma once

#include <string>
#include <vector>

#include "paper/label_templates.hpp"
#include "paper/printer_model.hpp"
#include "paper/run_layout.hpp"

namespace cardoro::paper {

class LabelPlacer {
 public:
  // `form_length` is the length of one sheet of the stream in inches: a label that runs over the
  // perforation of continuous forms goes on onto the next sheet.
  LabelPlacer(const LabelTemplate& label_template, const RunLayout& layout, double form_length);

  // The next sheet of the stream; returns the template sheets it completed.
  std::vector<Sheet> place(const Sheet& stream_sheet);
  // The end of the stream: the last template sheet, when it holds a label.
  std::vector<Sheet> finish();

  // Labels placed so far.
  std::size_t label_count() const { return labels_placed_; }
  // What the placement changed, once each.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  // One line of one label: its offset below the row's first line, and its runs, x counted in
  // characters from the label's first column.
  struct LabelLine {
    double offset = 0;
    std::vector<TextRun> runs;
  };
  struct Label {
    std::vector<LabelLine> lines;
  };

  void add_line(double top, const std::vector<const TextRun*>& runs);
  void close_row();
  void put_label(const Label& label);
  double line_spacing() const;
  void note(const std::string& text);

  LabelTemplate template_;
  RunLayout layout_;
  double form_length_;
  std::size_t stream_sheets_ = 0;

  std::vector<Label> row_;
  bool row_open_ = false;
  double row_top_ = 0;
  // The stream's line spacing, in 1/216 inch, as the tops of its lines show it.
  long spacing_units_ = 0;

  Sheet sheet_;
  std::size_t labels_on_sheet_ = 0;
  std::size_t labels_placed_ = 0;
  std::vector<Sheet> done_;
  std::vector<std::string> notes_;
};

}  // namespace cardoro::paper
