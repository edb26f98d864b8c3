// Label and card sheets as glabels' template database describes them (Debian's glabels-data):
// each template's paper and the rectangle of every label on it. The XML is read by libxml2 in
// the renderer's module; this side builds the templates from the elements it found.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cardoro::paper {

// One element of a template file: its depth below the root (the root is 0), its name and its
// attributes in the order written.
struct XmlElement {
  int depth = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// One label of a sheet, in inches from the sheet's top left corner. Text stays `margin` inside
// each edge.
struct LabelBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double margin = 0;
};

struct LabelTemplate {
  std::string brand;
  std::string part;
  std::string description;
  std::string paper;  // glabels' paper name: "A4", "US-Letter", "Other"
  double sheet_width = 0;
  double sheet_height = 0;
  // Across, then down.
  std::vector<LabelBox> labels;

  std::string name() const { return brand + " " + part; }
};

class TemplateDatabase {
 public:
  // The elements of one file: a Glabels-paper-sizes file, or a Glabels-templates file. Templates
  // that are not well formed (no paper, no rectangular label, a length that is no length) are
  // passed over; the rest of the file still counts.
  void add_file(const std::vector<XmlElement>& elements);

  // Resolves the templates given as another's equivalent and drops those whose paper is not
  // known. Call after the last file.
  void finish();

  const std::vector<LabelTemplate>& templates() const { return templates_; }

  // The template a person named: "BRAND PART" or the part alone, letter case aside. Null when no
  // template or several have that name; `problem` says which.
  const LabelTemplate* find(const std::string& name, std::string& problem) const;

 private:
  struct PaperSize {
    double width = 0;
    double height = 0;
  };
  struct Equivalent {
    std::string brand;
    std::string part;
    std::string equiv;
  };
  void add_template(const std::vector<XmlElement>& elements, std::size_t& i);
  std::vector<std::pair<std::string, PaperSize>> papers_;
  std::vector<LabelTemplate> templates_;
  std::vector<Equivalent> equivalents_;
  // Paper named by the templates before the paper sizes were read.
  std::vector<std::pair<std::size_t, std::string>> unresolved_papers_;
};

// A glabels length ("0.0625in", "5" (points), "21.2mm", "1cm", "2pc") in inches; false when the
// text is none of these or not a finite length within a few metres.
bool read_glabels_length(const std::string& text, double& inches);

// The template list of --labels list: one line for each, with brand, part, paper, labels per
// sheet and label size.
std::string template_list(const std::vector<LabelTemplate>& templates);

// Templates the program carries itself, in glabels' format, for sheets that glabels-data lacks.
const char* own_template_file();

}  // namespace cardoro::paper
