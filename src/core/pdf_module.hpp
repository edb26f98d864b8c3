// Opens the PDF renderer module when a PDF is to be drawn, so that the screen program never
// loads cairo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/label_templates.hpp"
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

// The elements of an XML document (a label template file), read by libxml2 in the module. False
// with the parser's message when the bytes are no XML; throws std::runtime_error when the
// module cannot be loaded.
bool read_xml_with_module(std::string_view bytes, std::vector<paper::XmlElement>& elements,
                          std::string& error);

}  // namespace cardoro
