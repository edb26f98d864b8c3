#include "store/data_record.hpp"

#include <array>

#include "core/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/text_fields.hpp"

namespace cardoro {

namespace {

struct Field {
  std::size_t offset;
  std::size_t width;
};

constexpr std::size_t kTextWidth = 29;
constexpr std::size_t kDateWidth = 6;

// Person/business layout.
constexpr Field kName{0, 28};
constexpr Field kPhone{28, 14};
constexpr std::array<Field, 3> kAddress{{{42, 28}, {70, 28}, {98, 28}}};
constexpr std::array<Field, 4> kComment{{{126, 29}, {155, 29}, {184, 29}, {213, 29}}};
constexpr Field kDateAdded{242, kDateWidth};
constexpr Field kDateChanged{248, kDateWidth};

// Notecard layout: seven text lines from offset 0, then the dates.
constexpr std::size_t kNotecardLines = 7;
constexpr Field kNoteDateAdded{kNotecardLines * kTextWidth, kDateWidth};
constexpr Field kNoteDateChanged{kNoteDateAdded.offset + kDateWidth, kDateWidth};
static_assert(kNoteDateChanged.offset + kDateWidth == notecard_data_length);
static_assert(kDateChanged.offset + kDateWidth == data_record_length);

constexpr Field note_line(std::size_t i) {
  return {i * kTextWidth, kTextWidth};
}

void put(std::string& bytes, Field field, std::string_view value) {
  put_field(bytes, field.offset, field.width, value);
}

std::string stored(std::string_view bytes, Field field) {
  return field_at(bytes, field.offset, field.width);
}

std::string stripped(std::string_view bytes, Field field) {
  return strip_trailing_blanks(stored(bytes, field));
}

}  // namespace

std::string encode_data_record(const NameRecord& record) {
  std::string bytes(data_record_length, '\0');
  if (is_notecard(record)) {
    for (std::size_t i = 0; i < kNotecardLines; ++i) put(bytes, note_line(i), record.text_lines[i]);
    put(bytes, kNoteDateAdded, record.date_added);
    put(bytes, kNoteDateChanged, record.date_changed);
    return bytes;
  }
  put(bytes, kName, record.name);
  put(bytes, kPhone, record.phone);
  for (std::size_t i = 0; i < kAddress.size(); ++i)
    put(bytes, kAddress[i], record.address_lines[i]);
  for (std::size_t i = 0; i < kComment.size(); ++i) put(bytes, kComment[i], record.text_lines[i]);
  put(bytes, kDateAdded, record.date_added);
  put(bytes, kDateChanged, record.date_changed);
  return bytes;
}

void decode_data_record(std::string_view bytes, std::string_view record_type, int which_data,
                        NameRecord& record) {
  if (is_notecard(record_type)) {
    for (std::size_t i = 0; i < kNotecardLines; ++i)
      record.text_lines[i] = stored(bytes, note_line(i));
    record.date_added = stored(bytes, kNoteDateAdded);
    record.date_changed = stored(bytes, kNoteDateChanged);
    return;
  }
  record.date_added = stored(bytes, kDateAdded);
  record.date_changed = stored(bytes, kDateChanged);
  record.name = stripped(bytes, kName);
  record.phone = stripped(bytes, kPhone);
  if (which_data == which_data::kTelephoneName) return;
  for (std::size_t i = 0; i < kAddress.size(); ++i)
    record.address_lines[i] = stripped(bytes, kAddress[i]);
  if (which_data == which_data::kNameAddress || which_data == which_data::kPhoneNameAddress) return;
  for (std::size_t i = 0; i < kComment.size(); ++i)
    record.text_lines[i] = stored(bytes, kComment[i]);
}

void write_data_record(State& state) {
  const std::uint64_t offset =
      slot_offset(state.current_record, data_record_length, data_file_name);
  state.data_dir->write_at(data_file_name, offset, encode_data_record(state.record));
}

}  // namespace cardoro
