// The system date and time, behind an interface so that tests run on a fixed clock.
#pragma once

#include <string>

namespace cardoro {

struct LocalTime {
  int year = 1989, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The date as the program shows and stamps it: two-digit month, "-", two-digit day, "-",
// four-digit year.
std::string date_text(const LocalTime& time);

class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

}  // namespace cardoro
