// The address book printed on both sides by a duplex printer. The book run sends its sides in the
// order a person feeds them by hand: after a side with the higher page on the left it asks for the
// same sheet back, to print the other side; after any other side (the cover, a side of a one-sided
// book) it asks for a new sheet. A duplex printer puts every second page on the back of the one
// before, so a sheet that is to have nothing on its back needs a blank page behind it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "paper/printer_model.hpp"

namespace cardoro::paper {

// The two page numbers of a book side's footer, left and right, or none when the sheet is no side
// of the address book.
std::optional<std::pair<int, int>> book_side_pages(const Sheet& sheet);

// The sheets in the order a duplex printer needs them: each sheet that the program would have
// followed with a new sheet, and that would stand on the front of one, gets a blank page behind it.
void arrange_for_duplex(PrintOut& print_out);

// The same order for sheets handed on as the printer puts them out, one at a time.
class DuplexOrder final : public SheetSink {
 public:
  explicit DuplexOrder(SheetSink& next) : next_(next) {}
  void sheet(Sheet&& sheet) override;
  void note(const std::string& text) override { next_.note(text); }

 private:
  SheetSink& next_;
  std::size_t pages_ = 0;
  bool back_follows_ = false;
};

}  // namespace cardoro::paper
