// The PDF renderer (cairo and FreeType with all they load) is a module of its own that the
// program opens only for --render-pdf: linked into the binary, those libraries would be loaded,
// relocated and given private pages by every start of the screen program, which never draws a
// PDF.
//
// Its edge is plain C: the binary and the module each carry their own copy of the C++ library, so
// neither an exception nor a C++ container may cross it. The program hands over one sheet at a
// time, as the printer puts it out, and receives the PDF's bytes through its own write function,
// where every write is checked.
#pragma once

#include <stddef.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

// The file name of the module, found beside the binary in the build tree, or in the binary's
// ../lib/cardoro once installed.
#define CARDORO_PDF_MODULE_FILE "cardoro-pdf.so"
#define CARDORO_PDF_MODULE_ENTRY "cardoro_pdf_edge"

// The version of this edge, which the module's table reports and the program compares with its
// own before it calls anything else: a module of another build is refused, not run into a crash.
// Raise it whenever a structure or a function of the edge changes: a member added, removed,
// reordered or retyped, a parameter or a result, a style bit, or what any of them means. Two
// things never change, so that a module of any version can be asked which it speaks: the entry's
// name and type (cardoro_pdf_entry), and `edge_version` as the first member of the table.
#define CARDORO_PDF_EDGE_VERSION 1u

#ifdef __cplusplus
extern "C" {
#endif

// The bits of a run's style.
#define CARDORO_PDF_BOLD 1u
#define CARDORO_PDF_ITALIC 2u
#define CARDORO_PDF_UNDERLINE 4u

// paper::TextRun: lengths in inches from the sheet's top left corner, one Unicode character a cell.
struct cardoro_pdf_run {
  double x;
  double top;
  double advance;
  double height;  // of the line's cell, which the type fills
  const char32_t* text;
  size_t length;
  unsigned style;  // CARDORO_PDF_BOLD, _ITALIC, _UNDERLINE
};

// Takes the next piece of the PDF; returns 0 when it is written, anything else when it is not.
typedef int cardoro_pdf_write(void* closure, const unsigned char* data, size_t length);

struct cardoro_pdf_document;

// Each function that can fail returns 0 on success, or else non-zero with its message in `error`,
// cut to `error_size`. After a failure only `end` is called.
struct cardoro_pdf_functions {
  unsigned edge_version;  // CARDORO_PDF_EDGE_VERSION of the module's build
  // Starts a PDF of sheets of this size, in inches, written through `write`; null on failure.
  struct cardoro_pdf_document* (*begin)(double sheet_width, double sheet_height,
                                        cardoro_pdf_write* write, void* closure, char* error,
                                        size_t error_size);
  // Draws one sheet as the next page and writes it out.
  int (*draw_sheet)(struct cardoro_pdf_document* document, const struct cardoro_pdf_run* runs,
                    size_t run_count, char* error, size_t error_size);
  // Writes the rest of the PDF and lets go of the document, whether or not that succeeds.
  int (*end)(struct cardoro_pdf_document* document, char* error, size_t error_size);
};

typedef const struct cardoro_pdf_functions* cardoro_pdf_entry(void);

#ifdef __cplusplus
}
#endif
