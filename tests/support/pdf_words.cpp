/*
 * Picks page sizes and word boxes out of pdftotext's markup with plain string searches instead of
 * an XML parser. The outer loop goes from page tag to page tag, the inner one through the words
 * before that page's end tag, and number_after reads each attribute from the tag at hand onward.
 */
#include "support/pdf_words.hpp"

#include <string_view>
#include <utility>

namespace cardoro::testing {

namespace {

// pdftotext writes its words as XHTML text.
std::string unescape_xml(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  // One pass from left to right, so decoded text is not decoded again: "&amp;lt;" becomes "&lt;",
  // not "<".
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, plain] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        out += plain;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

double number_after(const std::string& text, const std::string& key, std::size_t from) {
  const auto at = text.find(key, from);
  if (at == std::string::npos) return -1;
  // stod stops at the first character that cannot belong to the number, here the closing quote.
  return std::stod(text.substr(at + key.size()));
}

std::vector<PdfPage> pdf_pages_of_boxes(const std::string& boxes) {
  std::vector<PdfPage> pages;
  for (std::size_t at = boxes.find("<page "); at != std::string::npos;
       at = boxes.find("<page ", at + 1)) {
    PdfPage page{number_after(boxes, "width=\"", at), number_after(boxes, "height=\"", at), {}};
    const std::size_t end = boxes.find("</page>", at);
    // A failed search also ends the loop, as npos is the largest size_t and so not below end.
    for (std::size_t w = boxes.find("<word ", at); w < end; w = boxes.find("<word ", w + 1)) {
      const std::size_t open_end = boxes.find('>', w);
      const std::size_t close = boxes.find("</word>", open_end);
      // This page is not in pages yet, so the size plus one is its number from 1.
      page.words.push_back(
          {static_cast<int>(pages.size()) + 1, number_after(boxes, "xMin=\"", w),
           number_after(boxes, "yMin=\"", w), number_after(boxes, "xMax=\"", w),
           number_after(boxes, "yMax=\"", w),
           unescape_xml(std::string_view(boxes).substr(open_end + 1, close - open_end - 1))});
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace cardoro::testing
