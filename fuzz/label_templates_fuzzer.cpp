// A label template file as any bytes, through libxml2 and the template reader: every template it
// keeps is a sheet of real size with labels of real size, each with room inside its margin, the
// list shows every one, and each is found again by its own name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "paper/label_templates.hpp"
#include "paper/xml_elements.hpp"

using namespace cardoro::paper;
using cardoro::fuzzing::expect;

namespace {

bool real(double length) {
  return std::isfinite(length) && length > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<XmlElement> elements;
  std::string error;
  TemplateDatabase database;
  // The paper sizes come from a file of their own; the bytes may bring their own too.
  if (read_xml_elements(own_template_file(), elements, error)) database.add_file(elements);
  if (!read_xml_elements(bytes, elements, error)) {
    expect(!error.empty(), "XML refused without a word");
    return 0;
  }
  for (const XmlElement& element : elements)
    expect(element.depth >= 0, "an element above the root");
  database.add_file(elements);
  database.finish();

  const std::vector<LabelTemplate>& templates = database.templates();
  for (const LabelTemplate& t : templates) {
    expect(real(t.sheet_width) && real(t.sheet_height), "a sheet of no size");
    expect(!t.labels.empty(), "a sheet of no label");
    for (std::size_t k = 0; k < t.labels.size(); ++k) {
      const LabelBox& box = t.labels[k];
      expect(std::isfinite(box.x) && std::isfinite(box.y), "a label at no place");
      expect(real(box.width) && real(box.height), "a label of no size");
      expect(std::isfinite(box.margin) && 2 * box.margin < std::min(box.width, box.height),
             "a label without room inside its margin");
      if (k > 0) {
        const LabelBox& before = t.labels[k - 1];
        expect(before.y < box.y + 1e-3 || std::abs(before.y - box.y) <= 1e-3,
               "a label above the one before it");
      }
    }
    std::string problem;
    const LabelTemplate* found = database.find(t.name(), problem);
    expect(found != nullptr, "a template not found by its own name: " + problem);
  }
  const std::string list = template_list(templates);
  std::size_t lines = 0;
  for (char c : list) lines += c == '\n';
  expect(lines == templates.size(), "the list does not show each template on a line");
  return 0;
}
