// The template reader's way into the renderer's module, which holds libxml2: the elements of an
// XML document, handed back one by one in plain C types, so that no C++ object made by the
// module's copy of the C++ library reaches the binary's.
#pragma once

#include <stddef.h>

// A module of its own beside the PDF renderer, found as it is (see pdf_module_entry.hpp).
#define CARDORO_XML_MODULE_FILE "cardoro-xml.so"
#define CARDORO_XML_MODULE_ENTRY "cardoro_xml_edge"

// The version of this edge, kept by the same rule as the renderer's (pdf_module_entry.hpp): raise
// it whenever a structure or a function below changes in its members, parameters, results or
// meaning; the entry's name and type, and `edge_version` as the table's first member, never
// change.
#define CARDORO_XML_EDGE_VERSION 1u

#ifdef __cplusplus
extern "C" {
#endif

// `attributes` holds name and value in turn and ends with a null.
typedef void cardoro_xml_element_function(void* context, int depth, const char* name,
                                          const char* const* attributes);

struct cardoro_xml_functions {
  unsigned edge_version;  // CARDORO_XML_EDGE_VERSION of the module's build
  // Hands each element of the document to `each`, in document order. Returns 0 when the bytes
  // are XML, or else non-zero with the parser's message in `error`, cut to `error_size`.
  int (*read_elements)(const char* bytes, size_t size, cardoro_xml_element_function* each,
                       void* context, char* error, size_t error_size);
};

typedef const struct cardoro_xml_functions* cardoro_xml_entry(void);

#ifdef __cplusplus
}
#endif
