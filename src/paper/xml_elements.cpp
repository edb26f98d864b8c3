/*
 * Parses XML bytes into a libxml2 tree and flattens it into a list of elements, each with its
 * depth, name and attributes. Text, comments and other nodes are passed over. The list holds its
 * own copies of the strings, so the tree can be freed on return.
 */
#include "paper/xml_elements.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

namespace cardoro::paper {

namespace {

// Template files nest four deep; anything far deeper is not one.
constexpr int kDeepest = 64;

std::string text_of(const xmlChar* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

void add_element(const xmlNode* node, int depth, std::vector<XmlElement>& elements) {
  XmlElement element;
  element.depth = depth;
  element.name = text_of(node->name);
  for (const xmlAttr* attribute = node->properties; attribute != nullptr;
       attribute = attribute->next) {
    // libxml2 allocates this string for the caller, so it is released with xmlFree even if storing
    // the copy throws. An empty attribute can come back as null, which text_of turns into an empty
    // string.
    const std::unique_ptr<xmlChar, decltype(xmlFree)> value(
        xmlNodeListGetString(node->doc, attribute->children, 1), xmlFree);
    element.attributes.emplace_back(text_of(attribute->name), text_of(value.get()));
  }
  elements.push_back(std::move(element));
}

}  // namespace

bool read_xml_elements(std::string_view bytes, std::vector<XmlElement>& elements,
                       std::string& error) {
  elements.clear();
  // xmlReadMemory takes its length as an int, which a larger size would not fit.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the file is too large";
    return false;
  }
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options),
      xmlFreeDoc);
  if (!document) {
    const xmlError* last = xmlGetLastError();
    error = last != nullptr && last->message != nullptr ? last->message : "not XML";
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return false;
  }
  // Depth first, without recursion: the parser's own depth limit is far above what a stack of
  // calls per level would want.
  const xmlNode* node = xmlDocGetRootElement(document.get());
  int depth = 0;
  while (node != nullptr) {
    if (node->type == XML_ELEMENT_NODE) add_element(node, depth, elements);
    // The root has depth 0. An element at depth 64 is still listed, but its children are skipped.
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr && depth < kDeepest) {
      node = node->children;
      ++depth;
      continue;
    }
    // Climbs until a node has a next sibling, and stops for good above the root. In
    // <a><b><c/></b><d/></a>, c at depth 2 leads up to b at depth 1, whose sibling d comes next at
    // depth 1.
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      --depth;
      if (depth < 0 || node == nullptr || node->type == XML_DOCUMENT_NODE) {
        node = nullptr;
        break;
      }
    }
    if (node != nullptr) node = node->next;
  }
  return true;
}

}  // namespace cardoro::paper
