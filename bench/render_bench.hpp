// The software printer against a peer: the demo names file's address book and each of its labels
// runs, made once as the program prints them, each drawn into a PDF by `cardoro --render-pdf`
// and, on the same bytes, by Debian's enscript into Ghostscript's ps2pdf.
#pragma once

#include <string>
#include <vector>

namespace cardoro::bench {

struct RenderedStream {
  std::string name;
  std::size_t bytes = 0;        // of the printer stream
  int sheets = 0;               // pages of the PDF --render-pdf made, or 0 when pdfinfo is missing
  std::vector<double> seconds;  // cardoro --render-pdf, start to end, one per run
  std::vector<double> peer_seconds;  // enscript | ps2pdf; empty when they are not installed
};

// Makes the streams, then renders each of them once per run with both.
std::vector<RenderedStream> measure_render_pdf(int runs);

}  // namespace cardoro::bench
