#include "store/date_stamps.hpp"

#include "text/text_fields.hpp"

namespace cardoro {

namespace {

constexpr std::size_t kStampLength = 6;

}  // namespace

std::string today_stamp(std::string_view system_date) {
  // A date text cut short (never the screen's own) still gives six characters for the file.
  const std::string date = fixed_field(system_date, 10);
  return date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
}

std::string format_stamp(std::string_view stamp) {
  // Stamps of a damaged names file may be short; they are shown padded, never read past.
  const std::string text = fixed_field(stamp, kStampLength);
  return text.substr(0, 2) + "-" + text.substr(2, 2) + "-" + text.substr(4, 2);
}

std::string date_line(std::string_view date_added, std::string_view date_changed) {
  return "Added: " + format_stamp(date_added) + "  Changed: " +
         (date_changed.starts_with("99") ? std::string("no") : format_stamp(date_changed));
}

}  // namespace cardoro
