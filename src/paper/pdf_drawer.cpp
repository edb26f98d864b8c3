#include "paper/pdf_drawer.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "text/cp437.hpp"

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

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

void draw_run(cairo_t* cr, const TextRun& run, cairo_font_face_t* face, bool slanted) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, kFontSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double advance = run.advance * kPointsPerInch;
  // The font's own advance is not the printer's pitch, nor its height the line's: each glyph is
  // stretched to its cell, from the top of its ascent to the foot of its descent, so that a line
  // never reaches into the next or below the sheet.
  const double tall = run.height * kPointsPerInch / (font.ascent + font.descent);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, kFontSize * advance / font.max_x_advance, kFontSize * tall);
  // Glyph space runs downwards: the tops lean right as y falls.
  if (slanted) matrix.xy = -kObliqueShear * kFontSize * tall;
  cairo_set_font_matrix(cr, &matrix);
  const double baseline = run.top * kPointsPerInch + font.ascent * tall;
  const double left = run.x * kPointsPerInch;
  std::string glyph;
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    glyph.clear();
    append_utf8(glyph, run.text[i]);
    cairo_move_to(cr, left + static_cast<double>(i) * advance, baseline);
    cairo_show_text(cr, glyph.c_str());
  }
  if (run.underline) {
    cairo_set_line_width(cr, kFontSize * tall / 16);
    const double under = baseline + font.descent * tall / 2;
    cairo_move_to(cr, left, under);
    cairo_line_to(cr, run.right() * kPointsPerInch, under);
    cairo_stroke(cr);
  }
}

}  // namespace

void draw_pdf(const PrintOut& print_out, std::FILE* out) {
  FontFaces faces;
  const double width = print_out.sheet_width * kPointsPerInch;
  const double height = print_out.sheet_height * kPointsPerInch;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write_to_file, out, width, height);
  cairo_t* cr = cairo_create(surface);
  for (const Sheet& sheet : print_out.sheets) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const TextRun& run : sheet.runs) {
      const std::size_t face = (run.bold ? 1 : 0) + (run.italic ? 2 : 0);
      draw_run(cr, run, faces.cairo[face], faces.slanted[face]);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot write the PDF: ") +
                             cairo_status_to_string(status));
  }
}

}  // namespace cardoro::paper
