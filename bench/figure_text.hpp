// The median of a figure's runs and the way the tables write times and sizes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace cardoro::bench {

// Takes its vector by value because it sorts it; the caller's run order survives. An even count
// averages the middle two: 1, 2, 4, 9 gives 3. No values give 0.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The pattern must consume exactly one double. Text beyond 63 characters is cut off.
inline std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

inline std::string duration_text(double seconds) {
  if (seconds == 0) return "0 s";
  if (seconds < 1e-6) return format("%.0f ns", seconds * 1e9);
  if (seconds < 1e-3) return format("%.1f µs", seconds * 1e6);
  if (seconds < 1) return format("%.2f ms", seconds * 1e3);
  return format("%.2f s", seconds);
}

// Takes KiB, not bytes: 1536 becomes "1.5 MiB".
inline std::string memory_text(double kib) {
  return format("%.1f MiB", kib / 1024);
}

}  // namespace cardoro::bench
