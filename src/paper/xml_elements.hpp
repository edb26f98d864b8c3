// The elements of an XML document, walked with libxml2. It is built into the renderer's module
// only: libxml2 brings ICU, which the screen program must not load at every start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "paper/label_templates.hpp"

namespace cardoro::paper {

// Every element of the document in document order. No network, no external entities, no DTD is
// fetched. False with the parser's message in `error` when the bytes are no XML.
bool read_xml_elements(std::string_view bytes, std::vector<XmlElement>& elements,
                       std::string& error);

}  // namespace cardoro::paper
