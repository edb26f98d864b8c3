#include "paper/pdf_drawer.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cardoro::paper {

namespace {

constexpr double kPointsPerInch = 72;
// The type size of a pica character; narrower pitches scale it horizontally only, as the
// printer's narrower dot columns do.
constexpr double kFontSize = 11;
// The printer's one typeface. Debian ships its regular and bold faces in fonts-dejavu-core and
// the two oblique ones in fonts-dejavu-extra; a face the machine lacks is drawn from the nearest
// one it has, emboldened by cairo or slanted, rather than failing the print.
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The slant of a drawn oblique: DejaVu's own oblique leans about 11 degrees.
constexpr double kObliqueShear = 0.2;
constexpr std::size_t kSizedFontLimit = 32;

const cairo_user_data_key_t kFaceKey{};

// The file fontconfig chooses for the family in this weight and slant: the face itself, or the
// nearest face of the family.
std::pair<std::string, int> find_face_file(FcConfig* config, bool bold, bool oblique) {
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
  FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted, FC_SLANT, oblique ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &result);
  FcPatternDestroy(wanted);
  std::pair<std::string, int> face;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  // Without the family fontconfig offers some other font: its letters would not be the printer's.
  if (found != nullptr && FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(kFontFamily)) == 0 &&
      FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    face.first = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &face.second);
  }
  if (found != nullptr) FcPatternDestroy(found);
  if (face.first.empty()) {
    throw std::runtime_error(std::string("cannot find the font ") + kFontFamily +
                             " (install fonts-dejavu-core)");
  }
  return face;
}

// The files of the four faces (regular, bold, oblique, bold oblique), looked up once for the life
// of the program: reading fontconfig's configuration costs more than drawing a page. The
// configuration is let go of as soon as the files are known.
const std::array<std::pair<std::string, int>, 4>& face_files() {
  static const std::array<std::pair<std::string, int>, 4> files = [] {
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                       FcConfigDestroy);
    if (!config) throw std::runtime_error("cannot start fontconfig");
    std::array<std::pair<std::string, int>, 4> found;
    for (std::size_t i = 0; i < found.size(); ++i)
      found[i] = find_face_file(config.get(), (i & 1) != 0, (i & 2) != 0);
    return found;
  }();
  return files;
}

// The four faces: regular, bold, oblique, bold oblique. cairo may keep a face in its caches after
// the drawing is done, so each FreeType face is released by cairo when it lets go of it, and the
// FreeType library, which those faces need, lives as long as the program.
struct FontFaces {
  std::array<cairo_font_face_t*, 4> cairo{};
  // The same faces, whose character maps give the glyphs; cairo owns them.
  std::array<FT_Face, 4> ft{};
  // Whether the face is an upright one that must be slanted when drawn.
  std::array<bool, 4> slanted{};

  FontFaces() {
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
      throw std::runtime_error("cannot start FreeType");
    for (std::size_t i = 0; i < cairo.size(); ++i) {
      const bool bold = (i & 1) != 0;
      const bool oblique = (i & 2) != 0;
      const auto& [path, index] = face_files()[i];
      FT_Face face = nullptr;
      if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
        throw std::runtime_error("cannot load the font " + path);
      }
      // What the file itself is, whatever fontconfig's rules have said of the match.
      const bool file_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      const bool file_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      ft[i] = face;
      cairo[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
      if (cairo_font_face_set_user_data(cairo[i], &kFaceKey, face, [](void* held) {
            FT_Done_Face(static_cast<FT_Face>(held));
          }) != CAIRO_STATUS_SUCCESS) {
        FT_Done_Face(face);
        throw std::runtime_error("cannot hand the font to cairo");
      }
      if (bold && !file_bold) cairo_ft_font_face_set_synthesize(cairo[i], CAIRO_FT_SYNTHESIZE_BOLD);
      slanted[i] = oblique && !file_italic;
    }
  }
  ~FontFaces() {
    for (cairo_font_face_t* face : cairo) {
      if (face) cairo_font_face_destroy(face);
    }
  }
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;
};

// What the faces' metrics are at the type size, unstretched: the baseline stands the ascent below
// the top of the line's cell, and the font's own advance is stretched to the printer's pitch.
struct FaceMetrics {
  double ascent = 0;
  double descent = 0;
  double max_x_advance = 0;
};

// The PDF surface's own options: no hinting, which would round each advance to whole points.
cairo_scaled_font_t* scaled_font(cairo_font_face_t* face, const cairo_matrix_t& matrix) {
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  return font;
}

FaceMetrics metrics_of(cairo_font_face_t* face) {
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, kFontSize, kFontSize);
  cairo_scaled_font_t* font = scaled_font(face, size);
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font, &extents);
  const cairo_status_t status = cairo_scaled_font_status(font);
  cairo_scaled_font_destroy(font);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot measure the font");
  return {extents.ascent, extents.descent, extents.max_x_advance};
}

std::size_t face_of(unsigned style) {
  return ((style & CARDORO_PDF_BOLD) != 0 ? 1 : 0) + ((style & CARDORO_PDF_ITALIC) != 0 ? 2 : 0);
}

cairo_status_t write_through(void* closure, const unsigned char* data, unsigned int length) {
  const auto* target = static_cast<const std::pair<cardoro_pdf_write*, void*>*>(closure);
  return target->first(target->second, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                          : CAIRO_STATUS_WRITE_ERROR;
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot write the PDF: ") +
                             cairo_status_to_string(status));
  }
}

}  // namespace

struct PdfDocument::Drawing {
  FontFaces faces;
  std::array<FaceMetrics, 4> metrics{};
  // Each face's glyph for a character, as the font's own character map gives it.
  std::array<std::unordered_map<char32_t, unsigned long>, 4> glyph_indices;
  // The faces at each pitch met so far: a sheet has few, and every line of it the same ones.
  struct Sized {
    std::size_t face;
    double advance;
    double height;
    cairo_scaled_font_t* font;
  };
  std::vector<Sized> sized;
  std::pair<cardoro_pdf_write*, void*> target;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::vector<std::size_t> order;
  std::vector<cairo_glyph_t> glyphs;

  ~Drawing() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    for (const Sized& s : sized) cairo_scaled_font_destroy(s.font);
  }

  unsigned long glyph_index(std::size_t face, char32_t c) {
    auto& known = glyph_indices[face];
    const auto found = known.find(c);
    if (found != known.end()) return found->second;
    const unsigned long index = FT_Get_Char_Index(faces.ft[face], c);
    known.emplace(c, index);
    return index;
  }

  // How much the type is stretched upright to fill a line's cell of `height` inches.
  double tall(std::size_t face, double height) const {
    return height * kPointsPerInch / (metrics[face].ascent + metrics[face].descent);
  }

  cairo_scaled_font_t* sized_font(std::size_t face, double advance, double height) {
    for (const Sized& s : sized) {
      if (s.face == face && s.advance == advance && s.height == height) return s.font;
    }
    // Condensed lines of every length would each bring a pitch of their own.
    if (sized.size() >= kSizedFontLimit) {
      for (const Sized& s : sized) cairo_scaled_font_destroy(s.font);
      sized.clear();
    }
    // The font's own advance is not the printer's pitch, nor its height the line's: each glyph is
    // stretched to its cell, from the top of its ascent to the foot of its descent, so that a line
    // never reaches into the next or below the sheet.
    const double upright = tall(face, height);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kFontSize * advance / metrics[face].max_x_advance,
                            kFontSize * upright);
    // Glyph space runs downwards: the tops lean right as y falls.
    if (faces.slanted[face]) matrix.xy = -kObliqueShear * kFontSize * upright;
    cairo_scaled_font_t* font = scaled_font(faces.cairo[face], matrix);
    check(cairo_scaled_font_status(font));
    sized.push_back({face, advance, height, font});
    return font;
  }

  // One call draws the runs of a line that share a face and a pitch.
  void draw_batch(const cardoro_pdf_run* runs, const std::size_t* first, const std::size_t* last) {
    const cardoro_pdf_run& lead = runs[*first];
    const std::size_t face = face_of(lead.style);
    const double advance = lead.advance * kPointsPerInch;
    const double upright = tall(face, lead.height);
    const double baseline = lead.top * kPointsPerInch + metrics[face].ascent * upright;
    glyphs.clear();
    for (const std::size_t* k = first; k != last; ++k) {
      const cardoro_pdf_run& run = runs[*k];
      const double left = run.x * kPointsPerInch;
      for (std::size_t i = 0; i < run.length; ++i) {
        glyphs.push_back(
            {glyph_index(face, run.text[i]), left + static_cast<double>(i) * advance, baseline});
      }
    }
    cairo_set_scaled_font(cr, sized_font(face, advance, lead.height));
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    for (const std::size_t* k = first; k != last; ++k) {
      const cardoro_pdf_run& run = runs[*k];
      if ((run.style & CARDORO_PDF_UNDERLINE) == 0) continue;
      cairo_set_line_width(cr, kFontSize * upright / 16);
      const double under = baseline + metrics[face].descent * upright / 2;
      cairo_move_to(cr, run.x * kPointsPerInch, under);
      cairo_line_to(cr, (run.x + static_cast<double>(run.length) * run.advance) * kPointsPerInch,
                    under);
      cairo_stroke(cr);
    }
  }
};

PdfDocument::PdfDocument(double sheet_width, double sheet_height, cardoro_pdf_write* write,
                         void* closure)
    : drawing_(std::make_unique<Drawing>()) {
  Drawing& d = *drawing_;
  for (std::size_t i = 0; i < d.metrics.size(); ++i) d.metrics[i] = metrics_of(d.faces.cairo[i]);
  d.target = {write, closure};
  d.surface = cairo_pdf_surface_create_for_stream(
      write_through, &d.target, sheet_width * kPointsPerInch, sheet_height * kPointsPerInch);
  check(cairo_surface_status(d.surface));
  d.cr = cairo_create(d.surface);
  check(cairo_status(d.cr));
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::draw_sheet(const cardoro_pdf_run* runs, std::size_t count) {
  Drawing& d = *drawing_;
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  // Line by line, each line's runs grouped by face, pitch and height, in the order they were
  // printed.
  d.order.resize(count);
  for (std::size_t k = 0; k < count; ++k) d.order[k] = k;
  std::stable_sort(d.order.begin(), d.order.end(), [runs](std::size_t a, std::size_t b) {
    const cardoro_pdf_run& ra = runs[a];
    const cardoro_pdf_run& rb = runs[b];
    if (ra.top != rb.top) return ra.top < rb.top;
    if (face_of(ra.style) != face_of(rb.style)) return face_of(ra.style) < face_of(rb.style);
    if (ra.advance != rb.advance) return ra.advance < rb.advance;
    return ra.height < rb.height;
  });
  const auto same_batch = [runs](std::size_t a, std::size_t b) {
    return runs[a].top == runs[b].top && face_of(runs[a].style) == face_of(runs[b].style) &&
           runs[a].advance == runs[b].advance && runs[a].height == runs[b].height;
  };
  for (std::size_t first = 0; first < count;) {
    std::size_t last = first + 1;
    while (last < count && same_batch(d.order[first], d.order[last])) ++last;
    d.draw_batch(runs, d.order.data() + first, d.order.data() + last);
    first = last;
  }
  cairo_show_page(d.cr);
  check(cairo_status(d.cr));
  check(cairo_surface_status(d.surface));
}

void PdfDocument::end() {
  Drawing& d = *drawing_;
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  check(cairo_surface_status(d.surface));
}

}  // namespace cardoro::paper
