#include "core/render_pdf.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/pdf_module.hpp"
#include "core/render_labels.hpp"
#include "paper/booklet.hpp"
#include "state/stop.hpp"

namespace cardoro {

namespace {

bool parse_inches(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && value > -100 && value < 100;
}

bool read_all(std::FILE* in, std::string& bytes) {
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
  return !std::ferror(in);
}

}  // namespace

RenderPdfRequest parse_render_pdf_options(const std::vector<std::string_view>& options) {
  RenderPdfRequest request;
  bool have_input = false;
  for (std::size_t i = 0; i < options.size() && request.problem.empty(); ++i) {
    const std::string_view option = options[i];
    const bool has_value = i + 1 < options.size();
    if (option == "-o") {
      if (!has_value) {
        request.problem = "-o needs the name of the PDF file";
      } else {
        request.output = options[++i];
      }
    } else if (option == "--paper") {
      if (has_value && options[i + 1] == "letter") {
        request.setup.paper = paper::PaperSize::Letter;
      } else if (has_value && options[i + 1] == "a4") {
        request.setup.paper = paper::PaperSize::A4;
      } else {
        request.problem = "--paper needs letter or a4";
      }
      ++i;
    } else if (option == "--laser") {
      request.setup.laser = true;
    } else if (option == "--labels") {
      if (!has_value) {
        request.problem = "--labels needs a template, such as L7160, or list";
      } else {
        request.labels = options[++i];
      }
    } else if (option == "--booklet") {
      request.booklet = true;
    } else if (option == "--offset") {
      const std::string value = has_value ? std::string(options[i + 1]) : std::string();
      const auto comma = value.find(',');
      if (comma == std::string::npos ||
          !parse_inches(value.substr(0, comma), request.setup.offset_x) ||
          !parse_inches(value.substr(comma + 1), request.setup.offset_y)) {
        request.problem = "--offset needs X,Y in inches, such as 0.1,-0.05";
      }
      ++i;
    } else if (option.size() > 1 && option[0] == '-') {
      request.problem = "--render-pdf does not know the option " + std::string(option);
    } else if (have_input) {
      request.problem = "--render-pdf reads one file";
    } else {
      request.input = option;
      have_input = true;
    }
  }
  return request;
}

int run_render_pdf(const RenderPdfRequest& request) {
  if (request.labels == "list") return list_label_templates();
  paper::PrinterSetup setup = request.setup;
  std::optional<LabelSheets> labels;
  if (!request.labels.empty()) {
    labels = find_label_sheets(request.labels, setup);
    if (!labels) return 2;
  }
  const bool from_stdin = request.input.empty() || request.input == "-";
  std::FILE* in = from_stdin ? stdin : std::fopen(request.input.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "cardoro: cannot read %s: %s\n", request.input.c_str(),
                 condition_text(errno).c_str());
    return 1;
  }
  std::string bytes;
  const bool read = read_all(in, bytes);
  if (!from_stdin) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "cardoro: cannot read %s\n",
                 from_stdin ? "standard input" : request.input.c_str());
    return 1;
  }

  paper::PrintOut print_out = paper::interpret_printer_stream(bytes, setup);
  if (labels) place_labels(*labels, print_out);
  if (request.booklet) paper::arrange_for_duplex(print_out);
  for (const std::string& note : print_out.notes)
    std::fprintf(stderr, "cardoro: %s\n", note.c_str());

  const bool to_stdout = request.output.empty() || request.output == "-";
  std::FILE* out = to_stdout ? stdout : std::fopen(request.output.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "cardoro: cannot write %s: %s\n", request.output.c_str(),
                 condition_text(errno).c_str());
    return 1;
  }
  bool written = true;
  try {
    draw_pdf_with_module(print_out, out);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "cardoro: %s\n", fault.what());
    written = false;
  }
  written = std::fflush(out) == 0 && written;
  if (out != stdout) written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "cardoro: the PDF %s is incomplete\n",
                 to_stdout ? "on standard output" : request.output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace cardoro
