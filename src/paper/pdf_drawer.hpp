// Draws the printer model's sheets into a PDF with cairo, in DejaVu Sans Mono, embedded so that
// the text can be selected and extracted. Each sheet is drawn and written out as it comes, so the
// PDF's size in memory is one page's.
#pragma once

#include <cstddef>
#include <memory>

#include "paper/pdf_module_entry.hpp"

namespace cardoro::paper {

class PdfDocument {
 public:
  // Throws std::runtime_error when the font cannot be loaded or cairo cannot start the PDF.
  PdfDocument(double sheet_width, double sheet_height, cardoro_pdf_write* write, void* closure);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The next page. Throws std::runtime_error when cairo fails or the write function refuses.
  void draw_sheet(const cardoro_pdf_run* runs, std::size_t count);
  // Writes the rest of the PDF. Throws as draw_sheet does.
  void end();

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

}  // namespace cardoro::paper
