// A printer stream drawn by the real `cardoro --render-pdf`, and read back with poppler's
// pdftotext and pdfinfo, which know nothing of this program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/pdf_words.hpp"

namespace cardoro::testing {

struct PageSize {
  double width = 0;  // points
  double height = 0;
};

class RenderedPdf {
 public:
  // Why the tests cannot read a PDF back here, or "" when pdftotext and pdfinfo are installed.
  static std::string missing_tools();

  // Draws the stream into the PDF with these options of --render-pdf; returns the exit status.
  int render(const std::string& stream, const std::string& options = "");
  const std::string& errors() const { return errors_; }

  int page_count() const;
  PageSize page_size() const;
  // Page k (from 1) as pdftotext -layout gives it.
  std::string page_text(int page) const;
  // Every word of every page.
  std::vector<PdfWord> words() const;

 private:
  std::string path(const std::string& name) const { return dir_.path() + "/" + name; }
  // Runs a command in the directory; its standard output, or "" when it failed.
  std::string output_of(const std::string& command) const;

  TempDir dir_;
  std::string errors_;
};

// A test, or a table of cases, that reads its PDFs back: skipped where poppler's tools are missing.
template <class Base>
class ReadsPdfs : public Base {
 protected:
  void SetUp() override {
    const std::string missing = RenderedPdf::missing_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
};
using PdfTest = ReadsPdfs<::testing::Test>;
template <class Case>
using PdfCaseTest = ReadsPdfs<::testing::TestWithParam<Case>>;

}  // namespace cardoro::testing
