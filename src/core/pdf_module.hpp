// Opens the PDF renderer module when a PDF is to be drawn, so that the screen program never
// loads cairo.
#pragma once

#include <vector>

#include "paper/pdf_module_entry.hpp"
#include "paper/printer_model.hpp"

namespace cardoro {

// A PDF drawn by the module, one sheet at a time. Each failure, of the module's loading too,
// throws std::runtime_error with its message.
class ModulePdf {
 public:
  ModulePdf(double sheet_width, double sheet_height, cardoro_pdf_write* write, void* closure);
  // A PDF not ended is let go of as it stands.
  ~ModulePdf();
  ModulePdf(const ModulePdf&) = delete;
  ModulePdf& operator=(const ModulePdf&) = delete;

  void draw_sheet(const paper::Sheet& sheet);
  // Writes the rest of the PDF.
  void end();

 private:
  const cardoro_pdf_functions* module_;
  cardoro_pdf_document* document_ = nullptr;
  std::vector<cardoro_pdf_run> runs_;
};

}  // namespace cardoro
