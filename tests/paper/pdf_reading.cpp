/*
 * Runs cardoro on a printer stream in a directory of its own and reads the resulting PDF back
 * through poppler's command line tools. render() must come first, because it leaves the print.pdf
 * that the readers open. Each reader starts its tool anew through output_of(), which turns a
 * failed command into a test failure and an empty text.
 */
#include "pdf_reading.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/e2e_files.hpp"

namespace cardoro::testing {

std::string RenderedPdf::missing_tools() {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") ==
      0)
    return "";
  return "poppler-utils (pdftotext, pdfinfo) is not installed";
}

// The parentheses send the output of the whole command to out.txt, which the next call overwrites.
std::string RenderedPdf::output_of(const std::string& command) const {
  const std::string full =
      "cd '" + dir_.path() + "' && ( " + command + " ) >'" + path("out.txt") + "' 2>/dev/null";
  if (std::system(full.c_str()) != 0) {
    ADD_FAILURE() << "failed: " << command;
    return "";
  }
  return read_file(path("out.txt"));
}

int RenderedPdf::render(const std::string& stream, const std::string& options) {
  write_file(path("LPT1.PRN"), stream);
  const std::string command = "cd '" + dir_.path() + "' && '" + CARDORO_BINARY +
                              "' --render-pdf LPT1.PRN -o print.pdf " + options + " 2>'" +
                              path("err.txt") + "'";
  const int raw = std::system(command.c_str());
  errors_ = read_file(path("err.txt"));
  // A program ended by a signal has no exit status; -1 keeps it from passing for a success.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int RenderedPdf::page_count() const {
  const std::string info = output_of("pdfinfo print.pdf");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : static_cast<int>(number_after(info, "Pages:", at));
}

PageSize RenderedPdf::page_size() const {
  const std::string info = output_of("pdfinfo print.pdf");
  const auto at = info.find("Page size:");
  if (at == std::string::npos) return {};
  // pdfinfo prints the size in the form "612 x 792 pts". The search for " x " starts at the label,
  // so an earlier line cannot match.
  return {number_after(info, "Page size:", at), number_after(info, " x ", at)};
}

std::string RenderedPdf::page_text(int page) const {
  const std::string k = std::to_string(page);
  return output_of("pdftotext -layout -f " + k + " -l " + k + " print.pdf -");
}

std::vector<PdfWord> RenderedPdf::words() const {
  std::vector<PdfWord> words;
  for (const PdfPage& page : pdf_pages_of_boxes(output_of("pdftotext -bbox print.pdf -")))
    words.insert(words.end(), page.words.begin(), page.words.end());
  return words;
}

}  // namespace cardoro::testing
