// The software printer against its peers: the demo names file's address book and each of its
// labels runs, and the address book of a full names file of 100 records, made once as the
// program prints them, each drawn into a PDF by `cardoro --render-pdf` and, on the same bytes, by
// each of Debian's converters from text to PDF.
#pragma once

#include <string>
#include <vector>

namespace cardoro::bench {

// A converter from text to PDF that the software printer is timed against.
struct RenderPeer {
  const char* name;                // as the table heads its column
  std::vector<const char*> tools;  // what must be installed for it
  bool installed = false;
};

struct RenderedStream {
  std::string name;
  std::size_t bytes = 0;        // of the printer stream
  int sheets = 0;               // pages of the PDF --render-pdf made, or 0 when pdfinfo is missing
  std::vector<double> seconds;  // cardoro --render-pdf, start to end, one per run
  // Each peer's times, in the order of render_peers(); empty for a peer not installed.
  std::vector<std::vector<double>> peer_seconds;
};

struct RenderFigures {
  std::vector<RenderPeer> peers;
  std::vector<RenderedStream> streams;
};

// Makes the streams, then renders each of them once per run with the program and every peer,
// taking turns.
RenderFigures measure_render_pdf(int runs);

}  // namespace cardoro::bench
