/*
 * Turns a printer stream from a file or standard input into a PDF. The functions of
 * render_pdf_option fill a RenderPdfRequest; run_render_pdf settles the labels, the output and the
 * input in that order, and draw sends the stream through a chain of sinks that ends in the PDF.
 * Failures while drawing travel as exceptions and end as one line on standard error and status 1,
 * and the output is committed only after a complete drawing.
 */
#include "core/render_pdf.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/pdf_module.hpp"
#include "core/pdf_output.hpp"
#include "core/render_labels.hpp"
#include "paper/booklet.hpp"
#include "state/stop.hpp"

namespace cardoro {

namespace {

// The whole text must be a number strictly between -100 and 100: "1.5" is taken, while "1.5in" is
// refused because strtod stops before its end. Overflow shows in errno, and NaN fails both
// comparisons. `value` may be overwritten even when the result is false.
bool parse_inches(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && value > -100 && value < 100;
}

// Reads the printer stream from a file descriptor as the printer asks for it.
class StreamReader {
 public:
  StreamReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  // A result of 0 means the end of the input. A read broken off by a signal is tried again; any
  // other error is thrown and passes up through the printer model to run_render_pdf.
  std::size_t operator()(char* buffer, std::size_t size) const {
    while (true) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR)
        throw std::runtime_error("cannot read " + name_ + ": " + condition_text(errno));
    }
  }

 private:
  int fd_;
  std::string name_;
};

// Each sheet drawn as it comes out of the printer, each note said as it is met.
class DrawingSink final : public paper::SheetSink {
 public:
  explicit DrawingSink(ModulePdf& pdf) : pdf_(pdf) {}
  void sheet(paper::Sheet&& sheet) override { pdf_.draw_sheet(sheet); }
  void note(const std::string& text) override {
    std::fprintf(stderr, "cardoro: %s\n", text.c_str());
  }

 private:
  ModulePdf& pdf_;
};

// The sheets come out of the printer, onto a label template's sheets where one is named, in a
// book's order for a duplex printer with --booklet, into the PDF.
void draw(int in, const std::string& in_name, const RenderPdfRequest& request,
          const paper::PrinterSetup& setup, const std::optional<LabelSheets>& labels,
          PdfOutput& output) {
  // Labels can be named for a run that is not placed; such a run keeps the setup's paper size and
  // skips LabelSink.
  const bool placing = labels && labels->layout.places_labels();
  ModulePdf pdf(placing ? labels->label_template.sheet_width : paper::sheet_width(setup.paper),
                placing ? labels->label_template.sheet_height : paper::sheet_height(setup.paper),
                PdfOutput::write, &output);
  // The chain is built from its end, since each sink holds a reference to the next: printer model,
  // LabelSink if placing, DuplexOrder if a booklet, DrawingSink, PDF.
  DrawingSink drawing(pdf);
  paper::DuplexOrder duplex(drawing);
  paper::SheetSink& drawn = request.booklet ? static_cast<paper::SheetSink&>(duplex) : drawing;
  std::optional<LabelSink> placed;
  if (placing) placed.emplace(*labels, drawn);
  paper::SheetSink& sink = placed ? static_cast<paper::SheetSink&>(*placed) : drawn;
  paper::interpret_printer_stream(StreamReader(in, in_name), setup, sink);
  // The last template sheet may be part filled and still in the placer, so it must be put out
  // before the PDF is ended.
  if (placed) placed->finish();
  pdf.end();
}

}  // namespace

namespace render_pdf_option {

bool output(RenderPdfRequest& request, std::string_view file) {
  request.output = file;
  return true;
}

bool paper(RenderPdfRequest& request, std::string_view name) {
  if (name == "letter") {
    request.setup.paper = paper::PaperSize::Letter;
  } else if (name == "a4") {
    request.setup.paper = paper::PaperSize::A4;
  } else {
    return false;
  }
  return true;
}

bool laser(RenderPdfRequest& request, std::string_view) {
  request.setup.laser = true;
  return true;
}

bool offset(RenderPdfRequest& request, std::string_view x_comma_y) {
  // Splits at the first comma: "0.5,-0.25" gives x 0.5 and y -0.25. Without a comma, or with an
  // empty side as in "0.5,", the value is refused.
  const auto comma = x_comma_y.find(',');
  return comma != std::string_view::npos &&
         parse_inches(std::string(x_comma_y.substr(0, comma)), request.setup.offset_x) &&
         parse_inches(std::string(x_comma_y.substr(comma + 1)), request.setup.offset_y);
}

bool labels(RenderPdfRequest& request, std::string_view template_name) {
  request.labels = template_name;
  return true;
}

bool booklet(RenderPdfRequest& request, std::string_view) {
  // Two flags are set: this one puts DuplexOrder into draw's chain, the other goes to the printer
  // model with the setup.
  request.booklet = true;
  request.setup.booklet = true;
  return true;
}

}  // namespace render_pdf_option

int run_render_pdf(const RenderPdfRequest& request) {
  // "list" is taken before any template is looked up, so no stream is read and no PDF begun.
  if (request.labels == "list") return list_label_templates();
  // A copy, because find_label_sheets changes the setup and the request is const.
  paper::PrinterSetup setup = request.setup;
  std::optional<LabelSheets> labels;
  if (!request.labels.empty()) {
    labels = find_label_sheets(request.labels, setup);
    if (!labels) return 2;
  }
  std::optional<PdfOutput> output;
  try {
    output.emplace(request.output);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "cardoro: %s\n", fault.what());
    return 1;
  }
  if (output->onto_terminal()) {
    std::fprintf(stderr,
                 "cardoro: --render-pdf does not write a PDF onto a terminal: name its file with "
                 "-o FILE, or pipe it on\n");
    return 2;
  }

  const bool from_stdin = request.input.empty() || request.input == "-";
  const int in = from_stdin ? STDIN_FILENO : ::open(request.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    std::fprintf(stderr, "cardoro: cannot read %s: %s\n", request.input.c_str(),
                 condition_text(errno).c_str());
    return 1;
  }
  bool written = true;
  try {
    draw(in, from_stdin ? "standard input" : request.input, request, setup, labels, *output);
    // Reached only when draw has returned; an exception skips it and leaves the output
    // uncommitted.
    output->commit();
  } catch (const std::exception& fault) {
    // A write refused shows in the drawing as cairo's failure; the refused write names it.
    const std::string& failure = output->failure();
    std::fprintf(stderr, "cardoro: %s\n", failure.empty() ? fault.what() : failure.c_str());
    written = false;
  }
  // Standard input was not opened here, so it is left open. The handler above lets a failed
  // drawing reach this line too.
  if (!from_stdin) ::close(in);
  return written ? 0 : 1;
}

}  // namespace cardoro
