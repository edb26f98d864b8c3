#include "paper/booklet.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cardoro::paper {

namespace {

constexpr double kEpsilon = 1e-9;

using Words = std::vector<std::u32string>;

// The words of each line of the sheet: glyphs that follow each other without a gap.
std::vector<Words> sheet_lines(const Sheet& sheet) {
  std::vector<const TextRun*> runs;
  for (const TextRun& run : sheet.runs) runs.push_back(&run);
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
    return a->top < b->top - kEpsilon || (std::abs(a->top - b->top) <= kEpsilon && a->x < b->x);
  });
  std::vector<Words> lines;
  const TextRun* before = nullptr;
  for (const TextRun* run : runs) {
    if (!before || std::abs(run->top - before->top) > kEpsilon) {
      lines.emplace_back();
      before = nullptr;
    }
    Words& words = lines.back();
    if (!before || std::abs(before->right() - run->x) > kEpsilon) words.emplace_back();
    words.back() += run->text;
    before = run;
  }
  return lines;
}

std::optional<int> page_number(const std::u32string& word) {
  if (word.empty() || word.size() > 4) return std::nullopt;
  int number = 0;
  for (char32_t c : word) {
    if (c < U'0' || c > U'9') return std::nullopt;
    number = number * 10 + static_cast<int>(c - U'0');
  }
  return number;
}

}  // namespace

std::optional<std::pair<int, int>> book_side_pages(const Sheet& sheet) {
  // The footer line: the frame's two edges around "- L -" and "- R -".
  for (const Words& words : sheet_lines(sheet)) {
    if (words.size() != 8) continue;
    if (words[1] != U"-" || words[3] != U"-" || words[4] != U"-" || words[6] != U"-") continue;
    const auto left = page_number(words[2]);
    const auto right = page_number(words[5]);
    if (left && right) return std::pair{*left, *right};
  }
  return std::nullopt;
}

void arrange_for_duplex(PrintOut& print_out) {
  std::vector<Sheet> sheets = std::move(print_out.sheets);
  print_out.sheets.clear();
  PrintOutCollector arranged(print_out);
  DuplexOrder order(arranged);
  for (Sheet& sheet : sheets) order.sheet(std::move(sheet));
}

void DuplexOrder::sheet(Sheet&& sheet) {
  // The sheet before stands on a front that is to stay blank behind.
  if (pages_ % 2 == 1 && !back_follows_) {
    next_.sheet(Sheet{});
    ++pages_;
  }
  const auto side = book_side_pages(sheet);
  // Only a side with the higher page on the left has the next side printed on its back.
  back_follows_ = side && side->first > side->second;
  next_.sheet(std::move(sheet));
  ++pages_;
}

}  // namespace cardoro::paper
