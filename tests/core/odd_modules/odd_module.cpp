// A module that this program must refuse: built for the next version of an edge, or before the
// edge had a version. Only its entry may be called; every function of its table is null, so a
// program that went on to call one would crash.
#include "paper/pdf_module_entry.hpp"
#include "paper/xml_module_entry.hpp"

#define ODD_EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

// The first table of the renderer, before it carried the version, and its entry's name.
struct UnversionedPdfFunctions {
  void* begin;
  void* draw_sheet;
  void* end;
};

}  // namespace

#if defined(ODD_PDF_NEXT_VERSION)
ODD_EXPORTED const cardoro_pdf_functions* cardoro_pdf_edge() {
  static const cardoro_pdf_functions next = {CARDORO_PDF_EDGE_VERSION + 1, nullptr, nullptr,
                                             nullptr};
  return &next;
}
#elif defined(ODD_PDF_UNVERSIONED)
ODD_EXPORTED const UnversionedPdfFunctions* cardoro_pdf_module() {
  static const UnversionedPdfFunctions first = {nullptr, nullptr, nullptr};
  return &first;
}
#elif defined(ODD_XML_NEXT_VERSION)
ODD_EXPORTED const cardoro_xml_functions* cardoro_xml_edge() {
  static const cardoro_xml_functions next = {CARDORO_XML_EDGE_VERSION + 1, nullptr};
  return &next;
}
#elif defined(ODD_XML_UNVERSIONED)
// The template reader before its edge had a version: the reading function itself was the entry.
ODD_EXPORTED bool cardoro_read_xml_elements(const char*, size_t, cardoro_xml_element_function*,
                                            void*, char*, size_t) {
  __builtin_trap();
}
#else
#error "which odd module is this?"
#endif
