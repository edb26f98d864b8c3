// Searching the names file from a script or a mail program: `cardoro --query TEXT [--mutt]`.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/state.hpp"

namespace cardoro {

class DataDirectory;

// A live record that holds the search text, as UTF-8 without trailing blanks.
struct QueryMatch {
  int slot = 0;
  std::string name;     // a person's first and last name, a business's name, a notecard's key
  std::string phone;    // empty for a notecard
  std::string address;  // the first address line; empty for a notecard
  std::string field;    // the first field that holds the text: "name", "key", "phone",
                        // "address 2", "comment 3", "line 5"
  std::string text;     // that field
  std::vector<std::string> email_addresses;  // from its comment lines
};

// The address of a comment line "e-mail: pat@example.org" (the label in any letter case, blanks
// after it optional; the address is the first word after them), as UTF-8.
std::optional<std::string> email_address_of_line(std::string_view cp437_line);

// The addresses of a record's comment lines, as UTF-8: the labelled ones and those without a
// label, on one line or continued over several.
std::vector<std::string> email_addresses_of_lines(std::span<const std::string> cp437_lines);

// Every live record of the loaded names file, in slot order, of which a field holds
// `folded_text` (see letter_folding.hpp) once folded the same way; the empty text is in every
// record. Fields: the name (a person's first and last name together), the key of a business or
// notecard, the phone, the address lines, the comment lines and the notecard lines.
std::vector<QueryMatch> search_names_file(State& state, std::string_view folded_text);

// One line per match: name TAB phone TAB first address line TAB field TAB its text.
std::string query_lines(const std::vector<QueryMatch>& matches);

// What a mail program reads from its query command: a line it shows, then one line per e-mail
// address of the matches: address TAB name TAB phone.
std::string mutt_lines(int live_records, const std::vector<QueryMatch>& matches);

enum class QueryForm { Lines, Mutt };

// The command on the data directory. It never writes and takes no lock of the directory, so it
// runs while the screen program has the names file open; it reads under the shared locks of the
// data directory (hold_for_reading), so it never sees a record half saved. Returns the exit
// status: 0 when it printed a match (in the mutt form, an address), else 1.
int run_query(DataDirectory& dir, std::string_view utf8_text, QueryForm form, std::FILE* out);

}  // namespace cardoro
