/*
 * Formats dates and reads the local time from the system.
 */
#include "ui/clock.hpp"

#include <cstdio>
#include <ctime>

namespace cardoro {

std::string date_text(const LocalTime& t) {
  char text[16];
  // The remainders bound each number's length, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

LocalTime SystemClock::now() const {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace cardoro
