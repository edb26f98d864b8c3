// The module's entry for the label template reader: paper::read_xml_elements in C types.
#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "paper/xml_elements.hpp"
#include "paper/xml_module_entry.hpp"

namespace {

// The whole document is parsed before the first call to `each`, so bytes that are no XML produce
// an error and no elements. Exceptions end here as a message and a 1, since they must not cross
// the C edge.
int read_elements(const char* bytes, std::size_t size, cardoro_xml_element_function* each,
                  void* context, char* error, std::size_t error_size) {
  try {
    std::vector<cardoro::paper::XmlElement> elements;
    std::string why;
    if (!cardoro::paper::read_xml_elements(std::string_view(bytes, size), elements, why)) {
      std::snprintf(error, error_size, "%s", why.c_str());
      return 1;
    }
    std::vector<const char*> attributes;
    for (const cardoro::paper::XmlElement& element : elements) {
      // The array is reused for each element and points into `elements`, so `each` must copy what
      // it wants to keep. For x="1" y="2" it holds x, 1, y, 2, null.
      attributes.clear();
      for (const auto& [name, value] : element.attributes) {
        attributes.push_back(name.c_str());
        attributes.push_back(value.c_str());
      }
      attributes.push_back(nullptr);
      each(context, element.depth, element.name.c_str(), attributes.data());
    }
    return 0;
  } catch (const std::exception& fault) {
    std::snprintf(error, error_size, "%s", fault.what());
  } catch (...) {
    std::snprintf(error, error_size, "the template reader failed");
  }
  return 1;
}

const cardoro_xml_functions kFunctions = {CARDORO_XML_EDGE_VERSION, read_elements};

}  // namespace

extern "C" __attribute__((visibility("default"))) const cardoro_xml_functions* cardoro_xml_edge() {
  return &kFunctions;
}

// Stops the build if the entry's signature drifts from the type declared in the shared header.
static_assert(std::is_same_v<decltype(cardoro_xml_edge), cardoro_xml_entry>);
