// Opens the PDF renderer module when a PDF is to be drawn, so that the screen program never
// loads cairo.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "paper/label_templates.hpp"
#include "paper/printer_model.hpp"

namespace cardoro {

// paper::draw_pdf through the module; throws std::runtime_error when the module cannot be
// loaded, as draw_pdf does when it fails.
void draw_pdf_with_module(const paper::PrintOut& print_out, std::FILE* out);

// The elements of an XML document (a label template file), read by libxml2 in the module. False
// with the parser's message when the bytes are no XML; throws as draw_pdf_with_module when the
// module cannot be loaded.
bool read_xml_with_module(std::string_view bytes, std::vector<paper::XmlElement>& elements,
                          std::string& error);

}  // namespace cardoro
