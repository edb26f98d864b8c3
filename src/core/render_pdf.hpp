// `cardoro --render-pdf`: a printer stream (the program's LPT1.PRN) drawn into a PDF, as the
// printer would have put it on paper.
#pragma once

#include <string>
#include <string_view>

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

// What each option of --render-pdf sets, from its value as the command line gives it (an option
// without a value is given ""); false when the value is not one it takes.
namespace render_pdf_option {
bool output(RenderPdfRequest& request, std::string_view file);
bool paper(RenderPdfRequest& request, std::string_view name);
bool laser(RenderPdfRequest& request, std::string_view);
bool offset(RenderPdfRequest& request, std::string_view x_comma_y);
bool labels(RenderPdfRequest& request, std::string_view template_name);
bool booklet(RenderPdfRequest& request, std::string_view);
}  // namespace render_pdf_option

// Returns the exit status: 0; 1 with a line on standard error when a file cannot be read or
// written; 2 with a line when the PDF would go onto a terminal.
int run_render_pdf(const RenderPdfRequest& request);

}  // namespace cardoro
