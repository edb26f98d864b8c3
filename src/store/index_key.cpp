#include "store/index_key.hpp"

#include "state/state.hpp"

namespace cardoro {

std::string first_word(std::string_view first_name) {
  std::size_t end = 1;
  while (end < index_key_length - 1 && (end >= first_name.size() || first_name[end] != ' ')) ++end;
  return std::string(first_name.substr(0, end));
}

std::string personal_index_key(std::string_view last_name, std::string_view first_name) {
  std::string key(last_name);
  key += key_separator;
  key += first_word(first_name);
  if (key.size() > index_key_length) key.resize(index_key_length);
  // The index file pads its keys with blanks, so blanks at a key's end are not kept: a key ending
  // in one (a first name that is a blank, a last name cut after a blank) is the key the file
  // gives back without them, here as after a restart.
  key.erase(key.find_last_not_of(' ') + 1);
  return key;
}

std::string key_before_separator(std::string_view index_key) {
  return std::string(key_view_before_separator(index_key));
}

std::string_view key_view_before_separator(std::string_view index_key) {
  return index_key.substr(0, index_key.find(key_separator));
}

}  // namespace cardoro
