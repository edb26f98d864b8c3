// The system date and time, behind an interface so that tests run on a fixed clock.
#pragma once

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

class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

}  // namespace cardoro
