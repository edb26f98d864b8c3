#include "pdf_reading.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string_view>

#include "support/e2e_files.hpp"

namespace cardoro::testing {

namespace {

// The number after `key` in `text` at or after `from`, such as the 612 of `width="612.0"`.
double number_after(const std::string& text, const std::string& key, std::size_t from) {
  const auto at = text.find(key, from);
  if (at == std::string::npos) return -1;
  return std::stod(text.substr(at + key.size()));
}

// pdftotext writes its words as XHTML text.
std::string unescape_xml(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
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

std::string RenderedPdf::missing_tools() {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") ==
      0)
    return "";
  return "poppler-utils (pdftotext, pdfinfo) is not installed";
}

std::string RenderedPdf::output_of(const std::string& command) const {
  const std::string full =
      "cd '" + dir_.path() + "' && ( " + command + " ) >'" + path("out.txt") + "' 2>/dev/null";
  if (std::system(full.c_str()) != 0) {
    ADD_FAILURE() << "failed: " << command;
    return "";
  }
  return read_file(path("out.txt"));
}

int RenderedPdf::render(const std::string& stream, const std::string& options) {
  write_file(path("LPT1.PRN"), stream);
  const std::string command = "cd '" + dir_.path() + "' && '" + CARDORO_BINARY +
                              "' --render-pdf LPT1.PRN -o print.pdf " + options + " 2>'" +
                              path("err.txt") + "'";
  const int raw = std::system(command.c_str());
  errors_ = read_file(path("err.txt"));
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int RenderedPdf::page_count() const {
  const std::string info = output_of("pdfinfo print.pdf");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : static_cast<int>(number_after(info, "Pages:", at));
}

PageSize RenderedPdf::page_size() const {
  const std::string info = output_of("pdfinfo print.pdf");
  const auto at = info.find("Page size:");
  if (at == std::string::npos) return {};
  return {number_after(info, "Page size:", at), number_after(info, " x ", at)};
}

std::string RenderedPdf::page_text(int page) const {
  const std::string k = std::to_string(page);
  return output_of("pdftotext -layout -f " + k + " -l " + k + " print.pdf -");
}

std::vector<PdfWord> RenderedPdf::words() const {
  const std::string boxes = output_of("pdftotext -bbox print.pdf -");
  std::vector<PdfWord> words;
  int page = 0;
  std::size_t at = 0;
  for (;;) {
    const auto next_page = boxes.find("<page ", at);
    const auto next_word = boxes.find("<word ", at);
    if (next_word == std::string::npos) break;
    if (next_page < next_word) {
      ++page;
      at = next_page + 1;
      continue;
    }
    const auto open_end = boxes.find('>', next_word);
    const auto close = boxes.find("</word>", open_end);
    PdfWord word;
    word.page = page;
    word.x_min = number_after(boxes, "xMin=\"", next_word);
    word.y_min = number_after(boxes, "yMin=\"", next_word);
    word.x_max = number_after(boxes, "xMax=\"", next_word);
    word.y_max = number_after(boxes, "yMax=\"", next_word);
    word.text = unescape_xml(std::string_view(boxes).substr(open_end + 1, close - open_end - 1));
    words.push_back(word);
    at = close;
  }
  return words;
}

}  // namespace cardoro::testing
