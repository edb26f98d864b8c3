// `cardoro --render-pdf`: a printer stream (the program's LPT1.PRN) drawn into a PDF, as the
// printer would have put it on paper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/printer_model.hpp"

namespace cardoro {

struct RenderPdfRequest {
  std::string input;   // "" or "-" reads standard input
  std::string output;  // "" or "-" writes standard output
  paper::PrinterSetup setup;
  // The sheets ordered for a duplex printer: a sheet the program follows with a new one gets a
  // blank back.
  bool booklet = false;
  // --labels: a template of glabels' database, or "list".
  std::string labels;
  std::string problem;  // a usage error; nothing is done when set
};

// The options after --render-pdf.
RenderPdfRequest parse_render_pdf_options(const std::vector<std::string_view>& options);

// Returns the exit status: 0; 1 with a line on standard error when a file cannot be read or
// written; 2 with a line when the PDF would go onto a terminal.
int run_render_pdf(const RenderPdfRequest& request);

}  // namespace cardoro
