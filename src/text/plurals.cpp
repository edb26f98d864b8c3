/*
 * Picks the ending from the noun's last letter alone; a count of 0 takes the plural too, as in "0
 * lines".
 */
#include "text/plurals.hpp"

namespace cardoro {

std::string plural(std::size_t count, std::string_view noun) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) return text.append(noun);
  if (noun.ends_with('s')) return text.append(noun).append("es");
  if (noun.ends_with('y')) return text.append(noun.substr(0, noun.size() - 1)).append("ies");
  return text.append(noun).append("s");
}

}  // namespace cardoro
