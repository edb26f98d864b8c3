// --render-pdf --labels TEMPLATE: a label or file card run placed onto the label sheets of a
// template from glabels' database, and --labels list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "paper/label_placement.hpp"
#include "paper/label_templates.hpp"
#include "paper/printer_model.hpp"
#include "paper/run_layout.hpp"

namespace cardoro {

struct LabelSheets {
  paper::LabelTemplate label_template;
  paper::RunLayout layout;  // from the environment the screen program gave the command
  double offset_x = 0;      // --offset, applied to the placed labels
  double offset_y = 0;
};

// Prints the templates found, one a line; returns the exit status.
int list_label_templates();

// The template named and the run's layout. The printer model is then set up for the run: a label
// run is read as the screen program sent it, on continuous forms; any other run is drawn as usual
// on the template's paper. Null, with one line on standard error, when either is missing.
std::optional<LabelSheets> find_label_sheets(const std::string& name, paper::PrinterSetup& setup);

// The sheets of a label or file card run, as the printer puts them out, placed onto the
// template's sheets, the labels in order across and down; each template sheet goes on to `next`
// as soon as its last label is placed, and `finish` puts out the last one.
class LabelSink final : public paper::SheetSink {
 public:
  LabelSink(const LabelSheets& sheets, paper::SheetSink& next);
  void sheet(paper::Sheet&& sheet) override;
  void note(const std::string& text) override { next_.note(text); }
  void finish();

 private:
  void hand_on(std::vector<paper::Sheet> placed);

  const LabelSheets& sheets_;
  paper::SheetSink& next_;
  paper::LabelPlacer placer_;
  std::size_t notes_said_ = 0;
};

}  // namespace cardoro
