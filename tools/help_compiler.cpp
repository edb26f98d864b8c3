// The help compiler: turns the help text written as UTF-8 pages (data/help/*.txt, format in
// data/help/README.md) into HELP.ZD1, into a C++ source file that builds the same bytes into
// the program, and into a header that names the pages the program opens.
//
//   cardoro_help_compiler [--file HELP.ZD1] [--cpp builtin_help.cpp] [--header help_pages.hpp]
//                         SOURCE...
//
// Every fault of a source is reported as "file:line: message" and nothing is written: a help page
// that would be cut off or garbled on the screen stops the build instead of shipping.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "store/help_file.hpp"
#include "text/cp437.hpp"

namespace {

using cardoro::help_file_page_count;
using cardoro::help_file_record_length;
using cardoro::help_line_length;
using cardoro::help_page_lines;

struct Place {
  std::string file;
  int line = 0;
};

class HelpCompiler {
 public:
  HelpCompiler() : image_(help_file_page_count * help_file_record_length, ' ') {}

  void compile_file(const std::string& path);
  int faults() const { return faults_; }
  const std::string& image() const { return image_; }
  std::string names_header() const;

 private:
  void fault(const Place& at, const std::string& message) {
    if (at.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", at.file.c_str(), message.c_str());
    ++faults_;
  }
  void start_page(const Place& at, std::string_view marker);
  bool name_page(const Place& at, std::string_view name, int page);
  void add_text_line(const Place& at, std::string_view utf8);
  std::optional<std::string> to_cp437(const Place& at, std::string_view utf8);

  std::string image_;
  std::vector<std::optional<Place>> page_origin_ =
      std::vector<std::optional<Place>>(help_file_page_count + 1);
  std::vector<std::string> page_name_ = std::vector<std::string>(help_file_page_count + 1);
  std::map<std::string, Place> name_origin_;
  int faults_ = 0;

  // The page being read: 0 before the first marker of a file, -1 after a refused marker (its lines
  // are still checked, but go nowhere).
  int page_ = 0;
  int lines_on_page_ = 0;
  // Blank lines seen since the last text line: they count only when text follows them, so that
  // the blank lines between two pages are not lines of the first.
  int pending_blank_lines_ = 0;
  bool page_overflow_reported_ = false;
};

std::string hex_code_point(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

std::vector<std::string_view> blank_separated_words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t start = text.find_first_not_of(' '); start != text.npos;) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(' ', end);
  }
  return words;
}

std::optional<int> parse_page_number(std::string_view word) {
  if (word.empty() || word.size() > 6) return std::nullopt;
  int number = 0;
  for (char ch : word) {
    if (ch < '0' || ch > '9') return std::nullopt;
    number = number * 10 + (ch - '0');
  }
  return number;
}

// A name becomes a C++ constant exactly as it is written, in the style of the program's other
// constants; the leading k and capital also keep every name clear of the language's keywords.
bool is_page_name(std::string_view word) {
  if (word.size() < 2 || word[0] != 'k' || word[1] < 'A' || word[1] > 'Z') return false;
  for (char ch : word) {
    const bool letter_or_digit =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!letter_or_digit) return false;
  }
  return true;
}

std::string place_text(const Place& at) {
  return at.file + ":" + std::to_string(at.line);
}

bool HelpCompiler::name_page(const Place& at, std::string_view name, int page) {
  if (!is_page_name(name)) {
    fault(at, "page name \"" + std::string(name) +
                  "\" must be k and a capital letter, then letters and digits (like kMainMenu)");
    return false;
  }
  const auto [known, added] = name_origin_.try_emplace(std::string(name), at);
  if (!added) {
    fault(at,
          "name " + known->first + " is given twice (first at " + place_text(known->second) + ")");
    return false;
  }
  page_name_[page] = name;
  return true;
}

void HelpCompiler::start_page(const Place& at, std::string_view marker) {
  page_ = -1;
  lines_on_page_ = 0;
  pending_blank_lines_ = 0;
  page_overflow_reported_ = false;

  constexpr std::string_view keyword = "@page";
  const bool is_page_marker = marker.substr(0, keyword.size()) == keyword &&
                              (marker.size() == keyword.size() || marker[keyword.size()] == ' ');
  if (!is_page_marker) {
    fault(at, "unknown command \"" + std::string(marker) +
                  "\": a line starting with @ must be \"@page N\" or \"@page N kName\" (write @@ "
                  "to start a text line with @)");
    return;
  }
  const auto words = blank_separated_words(marker.substr(keyword.size()));
  const auto number = words.empty() ? std::nullopt : parse_page_number(words[0]);
  if (!number) {
    fault(at, "\"@page\" needs one page number");
    return;
  }
  if (words.size() > 2) {
    fault(at, "\"@page\" takes a page number and at most one name");
    return;
  }
  if (*number < 1 || *number > help_file_page_count) {
    fault(at, "page " + std::to_string(*number) + " is outside 1.." +
                  std::to_string(help_file_page_count));
    return;
  }
  if (const auto& first = page_origin_[*number]) {
    fault(at, "page " + std::to_string(*number) + " is given twice (first at " +
                  place_text(*first) + ")");
    return;
  }
  if (words.size() == 2 && !name_page(at, words[1], *number)) return;
  page_origin_[*number] = at;
  page_ = *number;
}

std::optional<std::string> HelpCompiler::to_cp437(const Place& at, std::string_view utf8) {
  std::string bytes;
  bool refused = false;
  std::size_t pos = 0;
  for (int column = 1; pos < utf8.size(); ++column) {
    const std::size_t start = pos;
    const char32_t cp = cardoro::next_utf8(utf8, pos);
    const auto byte = cardoro::unicode_to_cp437(cp);
    if (byte) {
      bytes += static_cast<char>(*byte);
      continue;
    }
    refused = true;
    const std::string where = "column " + std::to_string(column) + ": ";
    if (cp == U'\t') {
      fault(at, where + "a tab; use blanks");
    } else if (cp == 0xFFFD && utf8.substr(start, pos - start) != "\xEF\xBF\xBD") {
      fault(at, where + "bytes that are not UTF-8");
    } else {
      std::string shown;
      if (cp >= 0x20 && cp != 0x7F) cardoro::append_utf8(shown, cp);
      fault(at, where + "character " + hex_code_point(cp) + (shown.empty() ? "" : " " + shown) +
                    " has no code page 437 byte");
    }
  }
  if (refused) return std::nullopt;
  return bytes;
}

void HelpCompiler::add_text_line(const Place& at, std::string_view utf8) {
  auto bytes = to_cp437(at, utf8);
  if (!bytes) return;
  // Trailing blanks are invisible in an editor and come back as padding anyway.
  bytes->erase(bytes->find_last_not_of(' ') + 1);
  if (bytes->empty()) {
    ++pending_blank_lines_;
    return;
  }
  if (bytes->size() > help_line_length) {
    fault(at, "line is " + std::to_string(bytes->size()) +
                  " characters long; a help line holds at most " +
                  std::to_string(help_line_length));
  }
  const int line = lines_on_page_ + pending_blank_lines_;
  lines_on_page_ = line + 1;
  pending_blank_lines_ = 0;
  if (line >= help_page_lines) {
    if (!page_overflow_reported_)
      fault(at, "more than " + std::to_string(help_page_lines) + " lines on this page");
    page_overflow_reported_ = true;
    return;
  }
  if (page_ > 0 && bytes->size() <= help_line_length) {
    const std::size_t offset = static_cast<std::size_t>(page_ - 1) * help_file_record_length +
                               static_cast<std::size_t>(line) * help_line_length;
    image_.replace(offset, bytes->size(), *bytes);
  }
}

void HelpCompiler::compile_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault({path, 0}, std::string("cannot read: ") + std::strerror(errno));
    return;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Some editors begin a UTF-8 file with a byte order mark; it is not part of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

  page_ = 0;
  bool stray_text_reported = false;
  std::istringstream lines(text);
  std::string line;
  for (Place at{path, 1}; std::getline(lines, line); ++at.line) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with("@@")) {
      line.erase(0, 1);
    } else if (line.starts_with('@')) {
      start_page(at, line);
      continue;
    }
    if (page_ == 0) {
      const bool is_note = line.starts_with('#') || line.find_first_not_of(' ') == line.npos;
      if (!is_note && !stray_text_reported)
        fault(at, "text before the first \"@page N\" line (notes there start with #)");
      stray_text_reported = stray_text_reported || !is_note;
      continue;
    }
    add_text_line(at, line);
  }
}

// The image as the body of cardoro::builtin_help_file(), one help line per row of numbers.
std::string builtin_source(const std::string& image) {
  std::string out =
      "// Generated by cardoro_help_compiler from data/help: edit the help text there.\n"
      "#include \"store/help_file.hpp\"\n\n"
      "namespace cardoro {\n\n"
      "std::string_view builtin_help_file() {\n"
      "  static constexpr unsigned char bytes[] = {\n";
  for (std::size_t offset = 0; offset < image.size(); offset += help_line_length) {
    if (offset % help_file_record_length == 0)
      out += "      // page " + std::to_string(offset / help_file_record_length + 1) + "\n";
    out += "     ";
    for (std::size_t i = offset; i < offset + help_line_length; ++i)
      out += " " + std::to_string(static_cast<unsigned char>(image[i])) + ",";
    out += "\n";
  }
  out +=
      "  };\n"
      "  return {reinterpret_cast<const char*>(bytes), sizeof bytes};\n"
      "}\n\n"
      "}  // namespace cardoro\n";
  return out;
}

// The named pages as constants, in page order, each with the file that names it.
std::string HelpCompiler::names_header() const {
  std::string out =
      "// Generated by cardoro_help_compiler from data/help: the pages the program opens, named\n"
      "// on their \"@page N kName\" lines there.\n"
      "#pragma once\n\n"
      "namespace cardoro::help_pages {\n\n";
  for (int page = 1; page <= help_file_page_count; ++page) {
    if (page_name_[page].empty()) continue;
    out += "inline constexpr int " + page_name_[page] + " = " + std::to_string(page) + ";  // " +
           std::filesystem::path(page_origin_[page]->file).filename().string() + "\n";
  }
  out += "\n}  // namespace cardoro::help_pages\n";
  return out;
}

// Written beside the target and renamed over it, so that an interrupted build never leaves a
// half-written file that looks up to date.
bool write_output(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), std::strerror(errno));
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), error.message().c_str());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: cardoro_help_compiler [--file HELP.ZD1] [--cpp OUT.cpp] [--header OUT.hpp] "
               "SOURCE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file_path, cpp_path, header_path;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--file" || arg == "--cpp" || arg == "--header") && i + 1 < argc) {
      (arg == "--file" ? file_path : arg == "--cpp" ? cpp_path : header_path) = argv[++i];
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      sources.emplace_back(arg);
    }
  }
  if (file_path.empty() && cpp_path.empty() && header_path.empty()) return usage();

  HelpCompiler compiler;
  for (const auto& source : sources) compiler.compile_file(source);
  if (compiler.faults() > 0) return 1;

  if (!file_path.empty() && !write_output(file_path, compiler.image())) return 1;
  if (!cpp_path.empty() && !write_output(cpp_path, builtin_source(compiler.image()))) return 1;
  if (!header_path.empty() && !write_output(header_path, compiler.names_header())) return 1;
  return 0;
}
