// The words of a PDF as poppler's `pdftotext -bbox` finds them, for the tests that check where the
// software printer put its text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cardoro::testing {

// A word and its box in points from the page's top left corner.
struct PdfWord {
  int page = 0;  // from 1
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
  std::string text;  // UTF-8
};

struct PdfPage {
  double width = 0;  // points
  double height = 0;
  std::vector<PdfWord> words;  // in the order pdftotext gives them
};

// The number after `key` in poppler's output `text` at or after `from`, such as the 612 of
// `width="612.0"`, or -1 when there is none.
double number_after(const std::string& text, const std::string& key, std::size_t from);

// The pages of what `pdftotext -bbox FILE -` writes.
std::vector<PdfPage> pdf_pages_of_boxes(const std::string& boxes);

}  // namespace cardoro::testing
