/*
 * Turns the parsed elements of glabels template files into label sheets with each rectangle in
 * inches, and looks one up by name. Elements arrive as a flat list with depths; one index walks
 * it, and the nested readers advance that same index over the children they consume. Reading only
 * stores papers, templates, equivalents and still unknown paper names, since any of them may refer
 * to something in a later file. The finishing step settles those references, removes duplicates
 * and sorts, so lookups and the printed list belong after it. One bad part drops its whole
 * template.
 */
#include "paper/label_templates.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace cardoro::paper {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// No sheet of the database is larger than A0; this only keeps absurd numbers out.
constexpr double kLongestLength = 200;
// The most labels of one sheet: the database's smallest labels come a few hundred to a sheet.
constexpr int kMostLabels = 10000;
// Label origins closer than this stand in one row.
constexpr double kSameRow = 1e-3;

// The pointer leads into the element's own attributes and is good only while the element lives; a
// repeated name yields its first value.
const std::string* attribute(const XmlElement& element, std::string_view name) {
  for (const auto& [key, value] : element.attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

bool length_attribute(const XmlElement& element, std::string_view name, double& inches) {
  const std::string* text = attribute(element, name);
  return text != nullptr && read_glabels_length(*text, inches);
}

// Digits only, so a sign or a space fails. Five digits at most keep the sum within an int, and
// zero is refused because a layout needs at least one row and column.
bool count_attribute(const XmlElement& element, std::string_view name, int& count) {
  const std::string* text = attribute(element, name);
  if (text == nullptr || text->empty() || text->size() > 5) return false;
  count = 0;
  for (char c : *text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = count * 10 + (c - '0');
  }
  return count >= 1;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char holds for bytes above 127, hence
  // the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string text_or_empty(const std::string* text) {
  return text != nullptr ? *text : std::string();
}

// The labels of one Label-rectangle: its size, its markup margin and the layouts below it.
bool add_rectangle(const std::vector<XmlElement>& elements, std::size_t& i,
                   std::vector<LabelBox>& labels) {
  // On entry i stands on the rectangle; on a normal return it stands on the rectangle's last
  // descendant.
  const XmlElement& rectangle = elements[i];
  LabelBox box;
  bool whole = length_attribute(rectangle, "width", box.width) &&
               length_attribute(rectangle, "height", box.height) && box.width > 0 && box.height > 0;
  for (++i; i < elements.size() && elements[i].depth > rectangle.depth; ++i) {
    const XmlElement& inner = elements[i];
    if (inner.depth != rectangle.depth + 1) continue;
    if (inner.name == "Markup-margin") {
      // The length is read before `whole` is tested, so an earlier failure does not keep the
      // margin from being read, and a good margin cannot turn `whole` true again.
      whole = length_attribute(inner, "size", box.margin) && whole;
    } else if (inner.name == "Layout") {
      int nx = 0, ny = 0;
      double x0 = 0, y0 = 0, dx = 0, dy = 0;
      if (!count_attribute(inner, "nx", nx) || !count_attribute(inner, "ny", ny) ||
          !length_attribute(inner, "x0", x0) || !length_attribute(inner, "y0", y0)) {
        whole = false;
        continue;
      }
      // A layout of one column or row may leave its step out.
      if (nx > 1 && !length_attribute(inner, "dx", dx)) whole = false;
      if (ny > 1 && !length_attribute(inner, "dy", dy)) whole = false;
      // Widened to long before multiplying, since 99999 by 99999 does not fit in an int. Leaving
      // early here keeps i inside the rectangle; the caller passes over the remaining children
      // because they lie deeper than the level it looks at.
      if (!whole || static_cast<long>(nx) * ny + static_cast<long>(labels.size()) > kMostLabels)
        return false;
      for (int row = 0; row < ny; ++row) {
        for (int column = 0; column < nx; ++column) {
          // Each label is a copy of the box as read so far, so the margin has to come before the
          // layouts. With x0 4.65mm and dx 101.6mm the second column starts at 106.25mm.
          LabelBox placed = box;
          placed.x = x0 + column * dx;
          placed.y = y0 + row * dy;
          labels.push_back(placed);
        }
      }
    }
  }
  // The loop stopped one past the last descendant; the caller's own increment will move there
  // again.
  --i;
  // A margin that leaves no room for a character is no margin to keep.
  return whole && 2 * box.margin < std::min(box.width, box.height);
}

}  // namespace

bool read_glabels_length(const std::string& text, double& inches) {
  if (text.empty() || text.size() > 40) return false;
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // strtod also accepts "inf" and "nan", which are no lengths.
  if (end == start || !std::isfinite(value)) return false;
  // What strtod left over is the unit: "21.2mm" leaves "mm" and gives 21.2 / 25.4 = 0.835 inches,
  // while "5" leaves nothing and counts as points, 5 / 72 = 0.069 inches.
  std::string_view unit(end);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  double scale = 0;
  if (unit.empty() || unit == "pt") {
    scale = 1 / kPointsPerInch;
  } else if (unit == "in") {
    scale = 1;
  } else if (unit == "mm") {
    scale = 1 / kMillimetresPerInch;
  } else if (unit == "cm") {
    scale = 10 / kMillimetresPerInch;
  } else if (unit == "pc") {
    scale = 12 / kPointsPerInch;
  } else {
    return false;
  }
  inches = value * scale;
  // The result is already written when this fails, so callers must not use it after false.
  // Negative lengths pass; callers that need a size above zero test for it themselves.
  return std::abs(inches) <= kLongestLength;
}

void TemplateDatabase::add_file(const std::vector<XmlElement>& elements) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const XmlElement& element = elements[i];
    if (element.depth != 1) continue;
    if (element.name == "Paper-size") {
      const std::string* id = attribute(element, "id");
      PaperSize size;
      if (id != nullptr && length_attribute(element, "width", size.width) &&
          length_attribute(element, "height", size.height) && size.width > 0 && size.height > 0) {
        papers_.emplace_back(*id, size);
      }
    } else if (element.name == "Template") {
      // Moves i to the template's last descendant, so the loop goes on with the next sibling.
      add_template(elements, i);
    }
  }
}

void TemplateDatabase::add_template(const std::vector<XmlElement>& elements, std::size_t& i) {
  const XmlElement& element = elements[i];
  LabelTemplate label_template;
  label_template.brand = text_or_empty(attribute(element, "brand"));
  label_template.part = text_or_empty(attribute(element, "part"));
  label_template.description = text_or_empty(attribute(element, "_description"));
  if (label_template.description.empty())
    label_template.description = text_or_empty(attribute(element, "description"));
  label_template.paper = text_or_empty(attribute(element, "size"));
  bool whole = !label_template.brand.empty() && !label_template.part.empty();
  // An equivalent is only noted here. Clearing `whole` keeps it from becoming a template itself,
  // while the loop below still carries i past its children.
  if (const std::string* equiv = attribute(element, "equiv")) {
    if (whole) equivalents_.push_back({label_template.brand, label_template.part, *equiv});
    whole = false;
  }
  // "Other" is no paper to look up: the template gives its own sheet size.
  if (label_template.paper == "Other") {
    whole = length_attribute(element, "width", label_template.sheet_width) &&
            length_attribute(element, "height", label_template.sheet_height) &&
            label_template.sheet_width > 0 && label_template.sheet_height > 0 && whole;
  } else if (label_template.paper.empty()) {
    whole = false;
  }
  for (++i; i < elements.size() && elements[i].depth > element.depth; ++i) {
    const XmlElement& inner = elements[i];
    if (inner.depth != element.depth + 1) continue;
    // Round, elliptic and disc labels have no rectangle to keep the text in.
    if (inner.name == "Label-rectangle")
      whole = add_rectangle(elements, i, label_template.labels) && whole;
    else if (inner.name.rfind("Label-", 0) == 0)
      whole = false;
  }
  --i;
  if (!whole || label_template.labels.empty()) return;
  // Across and down, whatever the order of the layouts.
  std::stable_sort(label_template.labels.begin(), label_template.labels.end(),
                   [](const LabelBox& a, const LabelBox& b) {
                     if (std::abs(a.y - b.y) > kSameRow) return a.y < b.y;
                     return a.x < b.x;
                   });
  // The index is that of the template about to be appended, so this must come before the
  // push_back, and templates_ must keep its order until finish has used it.
  if (label_template.paper != "Other")
    unresolved_papers_.emplace_back(templates_.size(), label_template.paper);
  templates_.push_back(std::move(label_template));
}

// The order of steps matters: papers are resolved by index before anything is erased or sorted,
// and templates without a paper go before equivalents could copy them.
void TemplateDatabase::finish() {
  for (const auto& [index, paper] : unresolved_papers_) {
    LabelTemplate& label_template = templates_[index];
    for (const auto& [id, size] : papers_) {
      // The search runs on after a match, so of several papers with one id the last read counts.
      if (id != paper) continue;
      label_template.sheet_width = size.width;
      label_template.sheet_height = size.height;
    }
  }
  unresolved_papers_.clear();
  // A width still at its default 0 means that no paper matched.
  std::erase_if(templates_, [](const LabelTemplate& t) { return t.sheet_width <= 0; });
  // An equivalent names a part of its own brand; chains of equivalents are not written.
  std::vector<LabelTemplate> added;
  for (const Equivalent& equivalent : equivalents_) {
    for (const LabelTemplate& original : templates_) {
      if (original.brand != equivalent.brand || original.part != equivalent.equiv) continue;
      LabelTemplate copy = original;
      copy.part = equivalent.part;
      added.push_back(std::move(copy));
      break;
    }
  }
  equivalents_.clear();
  // Appended only now, because growing templates_ inside the loop would invalidate its iterators.
  // Standing last, a copy also loses to a template written out under the same name.
  for (LabelTemplate& copy : added) templates_.push_back(std::move(copy));
  // A template given twice (the program's own and a later glabels-data) counts once: the first.
  std::vector<LabelTemplate> unique;
  for (LabelTemplate& candidate : templates_) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const LabelTemplate& t) {
      return lowered(t.name()) == lowered(candidate.name());
    });
    if (!seen) unique.push_back(std::move(candidate));
  }
  templates_ = std::move(unique);
  std::stable_sort(templates_.begin(), templates_.end(),
                   [](const LabelTemplate& a, const LabelTemplate& b) {
                     return std::make_pair(lowered(a.brand), lowered(a.part)) <
                            std::make_pair(lowered(b.brand), lowered(b.part));
                   });
}

const LabelTemplate* TemplateDatabase::find(const std::string& name, std::string& problem) const {
  problem.clear();
  const std::string wanted = lowered(name);
  std::vector<const LabelTemplate*> found;
  for (const LabelTemplate& t : templates_) {
    if (lowered(t.name()) == wanted) return &t;
    // A part match is only collected, as a later template may still match the full name, which
    // wins at once.
    if (lowered(t.part) == wanted) found.push_back(&t);
  }
  if (found.size() == 1) return found.front();
  if (found.empty()) {
    problem = "no label template is named " + name + " (cardoro --render-pdf --labels list)";
  } else {
    problem = name + " is a part of several brands; name one:";
    for (const LabelTemplate* t : found) problem += " '" + t->name() + "'";
  }
  return nullptr;
}

std::string template_list(const std::vector<LabelTemplate>& templates) {
  std::string out;
  char line[512];
  for (const LabelTemplate& t : templates) {
    // Relies on each template having a label, which add_template ensures.
    const LabelBox& first = t.labels.front();
    // The precisions cut long names, so a line stays far below the buffer's size.
    std::snprintf(line, sizeof line, "%-14.40s %-16.40s %-10.20s %5zu  %.1f x %.1f mm\n",
                  t.brand.c_str(), t.part.c_str(), t.paper.c_str(), t.labels.size(),
                  first.width * kMillimetresPerInch, first.height * kMillimetresPerInch);
    out += line;
  }
  return out;
}

// Avery's L7173 (99.1 x 57 mm, ten to an A4 sheet) is missing from glabels-data, and its A6
// sheets have no margin, which puts a card's first letters where a printer cannot print.
const char* own_template_file() {
  // The text brings its own A4 size, so its templates resolve without another file. The L7173
  // columns end at 4.65 + 101.6 + 99.1 = 205.35mm of 210, its rows at 6 + 5 * 57 = 291mm of 297.
  return R"(<?xml version="1.0"?>
<Glabels-templates>
  <Paper-size id="A4" width="210mm" height="297mm"/>
  <Template brand="Avery" part="L7173" size="A4" _description="Shipping labels">
    <Label-rectangle id="0" width="99.1mm" height="57mm" round="3mm">
      <Markup-margin size="5"/>
      <Layout nx="2" ny="5" x0="4.65mm" y0="6mm" dx="101.6mm" dy="57mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="J8173" equiv="L7173"/>
  <Template brand="Cardoro" part="A6" size="A4" _description="A6 cards, four to a sheet">
    <Label-rectangle id="0" width="105mm" height="148.5mm" round="0mm">
      <Markup-margin size="6mm"/>
      <Layout nx="2" ny="2" x0="0mm" y0="0mm" dx="105mm" dy="148.5mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";
}

}  // namespace cardoro::paper
