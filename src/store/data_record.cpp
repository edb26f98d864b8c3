/*
 * Translates between a NameRecord in memory and the fixed-width bytes of its DATA.ZD0 slot.
 * Encoding and decoding each choose one of two layouts by the record type and must name the same
 * fields, or a record read and saved again would change. Saving encodes the current record and
 * writes it in place through the data directory.
 */
#include "store/data_record.hpp"

#include "state/which_data.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "text/text_fields.hpp"

namespace cardoro {

namespace {

// The bytes of the field, as wide as the field: bytes missing at the end read as blanks.
void take_field(std::string& into, std::string_view bytes, RecordField field) {
  // The assign drops what the string held and the resize pads it: a field 6 wide with 4 bytes left
  // gets two blanks.
  into.assign(bytes_of_field(bytes, field));
  into.resize(field.width, ' ');
}

}  // namespace

std::string encode_data_record(const NameRecord& record) {
  std::string bytes(data_record_length, '\0');
  if (is_notecard(record)) {
    for (std::size_t i = 0; i < notecard_line_count; ++i)
      put_field(bytes, notecard_layout::text_lines[i], record.text_lines[i]);
    put_field(bytes, notecard_layout::date_added, record.date_added);
    put_field(bytes, notecard_layout::date_changed, record.date_changed);
    return bytes;
  }
  put_field(bytes, person_layout::name, record.name);
  put_field(bytes, person_layout::phone, record.phone);
  for (std::size_t i = 0; i < address_line_count; ++i)
    put_field(bytes, person_layout::address_lines[i], record.address_lines[i]);
  // Comment lines share text_lines with the notecard's text, so only the record type tells which
  // they are.
  for (std::size_t i = 0; i < comment_line_count; ++i)
    put_field(bytes, person_layout::comment_lines[i], record.text_lines[i]);
  put_field(bytes, person_layout::date_added, record.date_added);
  put_field(bytes, person_layout::date_changed, record.date_changed);
  return bytes;
}

void decode_data_record(std::string_view bytes, std::string_view record_type, int which_data,
                        NameRecord& record) {
  if (is_notecard(record_type)) {
    for (std::size_t i = 0; i < notecard_line_count; ++i)
      take_field(record.text_lines[i], bytes, notecard_layout::text_lines[i]);
    take_field(record.date_added, bytes, notecard_layout::date_added);
    take_field(record.date_changed, bytes, notecard_layout::date_changed);
    return;
  }
  // The dates come before the early returns, so that no value of which_data skips them.
  take_field(record.date_added, bytes, person_layout::date_added);
  take_field(record.date_changed, bytes, person_layout::date_changed);
  // Name, phone and address lines are kept stripped, while dates and text lines keep their full
  // width.
  record.name.assign(stripped_field(bytes, person_layout::name));
  record.phone.assign(stripped_field(bytes, person_layout::phone));
  if (which_data == which_data::kTelephoneName) return;
  for (std::size_t i = 0; i < address_line_count; ++i)
    record.address_lines[i].assign(stripped_field(bytes, person_layout::address_lines[i]));
  if (which_data == which_data::kNameAddress || which_data == which_data::kPhoneNameAddress) return;
  for (std::size_t i = 0; i < comment_line_count; ++i)
    take_field(record.text_lines[i], bytes, person_layout::comment_lines[i]);
}

void write_data_record(State& state) {
  // A slot outside the names file throws here, before anything is written; slot 3 starts at 2 x
  // data_record_length.
  const std::uint64_t offset =
      slot_offset(state.current_record, data_record_length, data_file_name);
  state.data_dir->write_at(data_file_name, offset, encode_data_record(state.record));
}

}  // namespace cardoro
