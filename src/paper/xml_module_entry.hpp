// The template reader's way into the renderer's module, which holds libxml2: the elements of an
// XML document, handed back one by one in plain C types, so that no C++ object made by the
// module's copy of the C++ library reaches the binary's.
#pragma once

#include <cstddef>

// A module of its own beside the PDF renderer, found as it is (see pdf_module_entry.hpp).
#define CARDORO_XML_MODULE_FILE "cardoro-xml.so"
#define CARDORO_XML_MODULE_ENTRY "cardoro_read_xml_elements"

extern "C" {
// `attributes` holds name and value in turn and ends with a null.
using cardoro_xml_element_function = void(void* context, int depth, const char* name,
                                          const char* const* attributes);
using cardoro_read_xml_elements_function = bool(const char* bytes, std::size_t size,
                                                cardoro_xml_element_function* each, void* context,
                                                char* error, std::size_t error_size);
}
