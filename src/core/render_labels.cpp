/*
 * Finds the label template a run is meant for and moves the run's labels onto sheets of it.
 * load_templates builds the database anew from the XML files at every call; list_label_templates
 * prints it, while find_label_sheets picks one entry, reads the run's layout from the environment
 * and adjusts the printer setup to match. LabelSink then stands between the printer model and the
 * next sink: sheets go through the placer, get the saved offset and are passed on, and finish must
 * follow the last one.
 */
#include "core/render_labels.hpp"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <vector>

#include "core/pdf_module.hpp"
#include "paper/label_placement.hpp"

namespace cardoro {

namespace {

// Where Debian's glabels-data puts the database; CARDORO_LABEL_TEMPLATES names another folder.
constexpr const char* kTemplateFolder = "/usr/share/libglabels-3.0/templates";
constexpr const char* kTemplateFolderVariable = "CARDORO_LABEL_TEMPLATES";
constexpr const char* kPackage = "glabels-data";
// The database's largest file is under 200 KB.
constexpr std::streamsize kLargestFile = 16 << 20;

bool read_file(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(static_cast<std::size_t>(kLargestFile) + 1, '\0');
  // Asks for one byte more than the limit, so that a file of exactly 16 MiB is taken and a longer
  // one shows itself by its count. Meeting the end of the file early is the normal case and does
  // not set bad().
  in.read(bytes.data(), kLargestFile + 1);
  if (in.bad() || in.gcount() > kLargestFile) return false;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// The XML files of the folder, paper sizes first, so that every template finds its paper.
std::vector<std::string> template_files(const std::string& folder) {
  std::vector<std::string> files;
  DIR* directory = ::opendir(folder.c_str());
  // A folder that cannot be opened counts as empty, which leaves load_templates with the program's
  // own templates.
  if (directory == nullptr) return files;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    // The size test keeps the subtraction from wrapping round and passes over a file named just
    // ".xml".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) files.push_back(name);
  }
  ::closedir(directory);
  // false sorts before true, so the pair puts "paper-sizes.xml" ahead of a name such as "a.xml";
  // the others follow by name, which makes the order independent of readdir's.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(a != "paper-sizes.xml", a) < std::make_pair(b != "paper-sizes.xml", b);
  });
  for (std::string& file : files) file = folder + "/" + file;
  return files;
}

struct LoadedTemplates {
  paper::TemplateDatabase database;
  bool glabels_found = false;
};

LoadedTemplates load_templates() {
  LoadedTemplates loaded;
  const char* chosen = std::getenv(kTemplateFolderVariable);
  // A variable that is set but empty counts as not set.
  const std::string folder = chosen != nullptr && *chosen != '\0' ? chosen : kTemplateFolder;
  std::vector<paper::XmlElement> elements;
  std::string bytes, error;
  for (const std::string& file : template_files(folder)) {
    if (!read_file(file, bytes)) continue;
    if (!read_xml_with_module(bytes, elements, error)) {
      std::fprintf(stderr, "cardoro: %s is passed over: %s\n", file.c_str(), error.c_str());
      continue;
    }
    // Counts the templates before and after, since a file that is read but adds none is no sign
    // that the database is installed.
    const std::size_t before = loaded.database.templates().size();
    loaded.database.add_file(elements);
    if (loaded.database.templates().size() > before) loaded.glabels_found = true;
  }
  // The program's own come after glabels-data's, which wins where both have a sheet.
  if (read_xml_with_module(paper::own_template_file(), elements, error))
    loaded.database.add_file(elements);
  loaded.database.finish();
  return loaded;
}

std::string package_hint() {
  return std::string("glabels' template database is not installed (apt-get install ") + kPackage +
         ")";
}

}  // namespace

int list_label_templates() {
  try {
    const LoadedTemplates loaded = load_templates();
    if (!loaded.glabels_found)
      std::fprintf(stderr, "cardoro: %s: only the program's own templates are listed\n",
                   package_hint().c_str());
    const std::string list = paper::template_list(loaded.database.templates());
    std::fputs(list.c_str(), stdout);
    // The list may still sit in stdout's buffer, so a failed write, as on a full disk, may not
    // show before the flush.
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "cardoro: cannot write the list of templates\n");
      return 1;
    }
    return 0;
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "cardoro: %s\n", fault.what());
    return 1;
  }
}

// Changes `setup` only after both the template and the layout are found, so an empty result leaves
// it as it was.
std::optional<LabelSheets> find_label_sheets(const std::string& name, paper::PrinterSetup& setup) {
  LabelSheets sheets;
  std::string problem;
  try {
    const LoadedTemplates loaded = load_templates();
    const paper::LabelTemplate* found = loaded.database.find(name, problem);
    if (found == nullptr) {
      if (!loaded.glabels_found) problem += "; " + package_hint();
      std::fprintf(stderr, "cardoro: %s\n", problem.c_str());
      return std::nullopt;
    }
    // Copied out, because the database that `found` points into ends with this block.
    sheets.label_template = *found;
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "cardoro: %s\n", fault.what());
    return std::nullopt;
  }
  sheets.layout =
      paper::read_run_layout([](const char* variable) { return std::getenv(variable); }, problem);
  if (sheets.layout.format == paper::RunFormat::Unknown) {
    std::fprintf(stderr, "cardoro: --labels needs the run's layout: %s\n", problem.c_str());
    return std::nullopt;
  }
  if (sheets.layout.places_labels()) {
    // The stream as sent: the program's forms on continuous paper, nothing moved, so that each
    // label is found where the program put it.
    sheets.offset_x = setup.offset_x;
    sheets.offset_y = setup.offset_y;
    setup = paper::PrinterSetup{};
  } else {
    // Every paper name other than "A4" is drawn on Letter.
    setup.paper =
        sheets.label_template.paper == "A4" ? paper::PaperSize::A4 : paper::PaperSize::Letter;
  }
  return sheets;
}

// The placer is told the sheet height of a default setup, the same one find_label_sheets leaves
// for a run whose labels are placed. `sheets` is held by reference and must outlive the sink.
LabelSink::LabelSink(const LabelSheets& sheets, paper::SheetSink& next)
    : sheets_(sheets),
      next_(next),
      placer_(sheets.label_template, sheets.layout,
              paper::sheet_height(paper::PrinterSetup{}.paper)) {}

void LabelSink::sheet(paper::Sheet&& sheet) {
  hand_on(placer_.place(sheet));
}

void LabelSink::finish() {
  hand_on(placer_.finish());
}

void LabelSink::hand_on(std::vector<paper::Sheet> placed) {
  // The placer's list of notes is read on from where the last call stopped: with 2 notes said and
  // 3 in the list, only notes()[2] is passed on. Notes go ahead of the sheets placed in the same
  // call.
  for (; notes_said_ < placer_.notes().size(); ++notes_said_)
    next_.note(placer_.notes()[notes_said_]);
  for (paper::Sheet& sheet : placed) {
    for (paper::TextRun& run : sheet.runs) {
      run.x += sheets_.offset_x;
      run.top += sheets_.offset_y;
    }
    next_.sheet(std::move(sheet));
  }
}

}  // namespace cardoro
