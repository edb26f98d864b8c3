/*
 * Works out which of vdirsyncer's pairs reach a given folder, and picks the lines worth showing
 * from its output. pairs_keeping drives the first part: sections_of cuts the configuration into
 * sections of raw value texts, value_of parses one of them with ValueReader when it is asked for,
 * and resolved brings folder and storage paths to one spelling before they are compared. A line
 * that fits no section raises a Stop, while a value that cannot be parsed comes back as nothing.
 * decision_lines stands apart and works on the output text alone.
 */
#include "exchange/vdirsyncer_pairs.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "exchange/sync_tool.hpp"
#include "exchange/text_lines.hpp"
#include "state/stop.hpp"
#include "text/letter_case.hpp"

namespace cardoro {

namespace {

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and empty look the same to the callers, which then fall back to their defaults.
std::string text_of(const char* value) {
  return value == nullptr ? std::string() : value;
}

// The user database is asked only where HOME is unset or empty. If it has no entry either, the
// result is empty, and resolved turns ~/x into /x.
std::string home_folder() {
  std::string home = text_of(std::getenv("HOME"));
  if (home.empty())
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) home = entry->pw_dir;
  return home;
}

// stat follows links, so a link to a missing file counts as absent.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A value of the configuration, which vdirsyncer reads as JSON: what a pair or a storage needs of
// it is strings, null and lists of them. A number or true/false is kept as its text.
struct Value {
  enum class Kind { null, string, list, other } kind = Kind::other;
  std::string text;
  std::vector<Value> items;
};

// One pass over a single value, with at_ at the next unread character. Each read function that
// succeeds leaves at_ just past what it took, and a failure inside a list fails the whole list, so
// a half-read value is not handed out. The text is only viewed and must outlive the reader.
class ValueReader {
 public:
  explicit ValueReader(std::string_view text) : text_(text) {}

  std::optional<Value> whole() {
    std::optional<Value> value = read();
    skip_blanks();
    // Anything left after the value means the text was not one value: `"a" b` gives nothing, not
    // a.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skip_blanks() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string::npos)
      ++at_;
  }

  std::optional<Value> read() {
    skip_blanks();
    if (at_ >= text_.size()) return std::nullopt;
    if (text_[at_] == '"') return read_string();
    if (text_[at_] == '[') return read_list();
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           std::string_view(",] \t\r\n").find(text_[at_]) == std::string::npos)
      ++at_;
    Value value;
    value.text = std::string(text_.substr(start, at_ - start));
    // A comma or ] where a value should begin leaves the word empty, so `[1,]` is refused as a
    // whole.
    if (value.text.empty()) return std::nullopt;
    if (value.text == "null") value.kind = Value::Kind::null;
    return value;
  }

  std::optional<Value> read_string() {
    Value value;
    value.kind = Value::Kind::string;
    for (++at_; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return value;
      }
      // A line break is taken like any other character, which lets a string run over the lines
      // that sections_of has joined.
      if (c != '\\') {
        value.text += c;
        continue;
      }
      if (++at_ >= text_.size()) return std::nullopt;
      switch (text_[at_]) {
        case 'n':
          value.text += '\n';
          break;
        case 't':
          value.text += '\t';
          break;
        case 'r':
          value.text += '\r';
          break;
        case 'b':
          value.text += '\b';
          break;
        case 'f':
          value.text += '\f';
          break;
        case 'u':
          return std::nullopt;  // no path or name this side compares is spelt so
        // A quote, a backslash or a slash stands for itself here.
        default:
          value.text += text_[at_];
      }
    }
    return std::nullopt;
  }

  std::optional<Value> read_list() {
    Value list;
    list.kind = Value::Kind::list;
    ++at_;
    // The empty list is settled before the loop, because read would find no value in front of the
    // ] and fail.
    skip_blanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return list;
    }
    for (;;) {
      std::optional<Value> item = read();
      if (!item) return std::nullopt;
      list.items.push_back(std::move(*item));
      skip_blanks();
      if (at_ >= text_.size()) return std::nullopt;
      // at_ steps past the separator before it is judged, hence the look one back on the next
      // line. In `["a", "b"]` the comma sends the loop on to b, and the ] returns two items.
      if (text_[at_++] == ']') return list;
      if (text_[at_ - 1] != ',') return std::nullopt;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

using Section = std::map<std::string, std::string, std::less<>>;

// The sections as INI (Python's configparser, as vdirsyncer reads it): `[NAME]`, `key = value`
// or `key: value`, indented lines continuing a value, whole-line comments by # or ;.
std::map<std::string, Section, std::less<>> sections_of(std::string_view text,
                                                        std::string_view file) {
  std::map<std::string, Section, std::less<>> sections;
  // Both pointers aim into the maps. A std::map does not move its elements when others are added,
  // so they stay good while sections and keys are still being read.
  Section* section = nullptr;
  std::string* value = nullptr;
  int number = 0;
  for (const std::string& line : split_text_lines(text)) {
    ++number;
    const std::string_view content = trim_blanks(line);
    // Skipped lines leave the open value alone, so it can go on after a comment or an empty line.
    // What passes here has at least one character, which the look at line[0] relies on.
    if (content.empty() || content.starts_with('#') || content.starts_with(';')) continue;
    if (value != nullptr && (line[0] == ' ' || line[0] == '\t')) {
      *value += "\n" + std::string(content);
      continue;
    }
    const auto fault = [&] {
      return Stop{std::string(file) + ":" + std::to_string(number) +
                      ": vdirsyncer's configuration, a line that is no section or key: " +
                      std::string(content),
                  1};
    };
    if (content.starts_with('[') && content.ends_with(']')) {
      // A heading met again leads to the same entry: its keys join the earlier ones, and a
      // repeated key takes the later value.
      section = &sections[std::string(trim_blanks(content.substr(1, content.size() - 2)))];
      // Closed here, or an indented line under the new heading would be added to the last value of
      // the section before.
      value = nullptr;
      continue;
    }
    const std::size_t delimiter = content.find_first_of("=:");
    // The first = or : splits the line, so later ones belong to the value. One at the very start
    // leaves no key and is a fault.
    if (section == nullptr || delimiter == std::string_view::npos || delimiter == 0) throw fault();
    const std::string key = ascii_lower(trim_blanks(content.substr(0, delimiter)));
    value = &((*section)[key] = std::string(trim_blanks(content.substr(delimiter + 1))));
  }
  return sections;
}

std::optional<Value> value_of(const Section& section, std::string_view key) {
  const auto found = section.find(key);
  if (found == section.end()) return std::nullopt;
  return ValueReader(found->second).whole();
}

// A missing key, an unreadable value and a value of another kind all come back empty, so
// pairs_keeping needs one test for the three.
std::string string_of(const Section& section, std::string_view key) {
  const std::optional<Value> value = value_of(section, key);
  return value && value->kind == Value::Kind::string ? value->text : std::string();
}

// Where a path leads, as the same folder however it is spelt: ~ expanded, relative to the
// current folder, links resolved as far as the path exists, no trailing /.
std::string resolved(std::string path) {
  if (path == "~" || path.starts_with("~/")) path = home_folder() + path.substr(1);
  std::error_code error;
  std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  // Resolving can fail, for instance on links that lead round in a ring. The path is then tidied
  // by its text alone.
  if (error) full = std::filesystem::absolute(path).lexically_normal();
  // A trailing / would make filename() empty in pairs_keeping. The single / of the root stays.
  std::string text = full.string();
  while (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text;
}

// The folder name of the pair's collection entry on the side `side` (0 for a, 1 for b), and
// the collection's name in the pair; or nothing where the entry names another folder.
std::optional<std::string> collection_for(const Value& entry, int side, const std::string& name) {
  if (entry.kind == Value::Kind::string) {
    if (entry.text == "from a" || entry.text == "from b" || entry.text == name) return name;
    return std::nullopt;
  }
  // The three items are the collection's name in the pair, its folder on side a and its folder on
  // side b, hence 1 + side. For `["team", "x", "y"]` and the folder y, side 1 gives team and side
  // 0 gives nothing.
  if (entry.kind == Value::Kind::list && entry.items.size() == 3 &&
      entry.items[1 + side].kind == Value::Kind::string && entry.items[1 + side].text == name &&
      entry.items[0].kind == Value::Kind::string)
    return entry.items[0].text;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> vdirsyncer_config_files() {
  const std::string home = home_folder();
  std::string base = text_of(std::getenv("XDG_CONFIG_HOME"));
  if (base.empty()) base = home + "/.config";
  return {home + "/.vdirsyncer/config", base + "/vdirsyncer/config"};
}

// A file named by the variable is returned without a look at whether it exists, so a mistyped name
// is not silently passed over for a default file.
std::string vdirsyncer_config_path() {
  if (std::string named = text_of(std::getenv("VDIRSYNCER_CONFIG")); !named.empty()) return named;
  for (const std::string& file : vdirsyncer_config_files())
    if (exists(file)) return file;
  return {};
}

std::vector<std::string> pairs_keeping(std::string_view config_text, std::string_view config_file,
                                       const std::string& folder) {
  const auto sections = sections_of(config_text, config_file);
  const std::string target = resolved(folder);
  const std::filesystem::path target_path(target);
  // Split so that a storage one level up can be matched: /home/u/cards/team has the parent
  // /home/u/cards and the name team. A storage at that parent whose pair lists "from a" yields
  // PAIR/team.
  const std::string parent = target_path.parent_path().string();
  const std::string name = target_path.filename().string();
  std::vector<std::string> pairs;
  // The same argument turns up twice when a list has both "from a" and "from b", or when both
  // sides lead to the folder.
  const auto add = [&pairs](std::string pair) {
    for (const std::string& known : pairs)
      if (known == pair) return;
    pairs.push_back(std::move(pair));
  };
  for (const auto& [heading, pair] : sections) {
    if (!heading.starts_with("pair ")) continue;
    const std::string pair_name(trim_blanks(std::string_view(heading).substr(5)));
    const std::optional<Value> collections = value_of(pair, "collections");
    for (int side = 0; side < 2; ++side) {
      const auto storage = sections.find("storage " + string_of(pair, side == 0 ? "a" : "b"));
      if (storage == sections.end() || string_of(storage->second, "type") != "filesystem") continue;
      const std::string path = string_of(storage->second, "path");
      if (path.empty()) continue;
      const std::string where = resolved(path);
      // Without collections the storage's path must be the folder itself; a missing key counts
      // like null.
      if (!collections || collections->kind == Value::Kind::null) {
        if (where == target) add(pair_name);
        continue;
      }
      // The name is empty only for the root folder, which lies in no storage as a collection.
      if (collections->kind != Value::Kind::list || where != parent || name.empty()) continue;
      for (const Value& entry : collections->items)
        if (const auto collection = collection_for(entry, side, name))
          add(pair_name + "/" + *collection);
    }
  }
  return pairs;
}

std::vector<std::string> decision_lines(std::string_view output) {
  std::vector<std::string> kept;
  bool after_conflict = false;
  for (const std::string& line : split_text_lines(output)) {
    const std::string_view text = trim_blanks(line);
    const bool conflict = text.starts_with("Doing conflict resolution for item ");
    // The copy right after a resolved conflict is what says which side's copy was kept.
    if (conflict || text.starts_with("Deleting item ") ||
        (after_conflict && text.starts_with("Copying (updating) item ")) ||
        (text.starts_with("warning: ") && !is_noise_line(text) &&
         text != "warning: Deleting an item with no etag."))
      kept.emplace_back(text);
    // Set anew on every line, so only a copy directly after its conflict is kept; other copies are
    // ordinary traffic.
    after_conflict = conflict;
  }
  return kept;
}

}  // namespace cardoro
