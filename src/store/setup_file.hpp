// SETUP.ZD0: one line, the eight settings in decimal separated by commas, then CR LF.
#pragma once

#include <string>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {

std::string encode_setup_file(const SetupSettings& settings);

// The eight settings, each read as a decimal number and rounded. Fewer than eight numbers is the
// stop "Input past end". A value outside the range its editor keeps is brought back into it (the
// nearest end; lines per page also down to a multiple of 8), and a foreground equal to the
// background, which would hide every normal text, becomes a contrasting one. Only memory is
// repaired: the file is rewritten when the user next changes a setting. Only the first
// number_file_limit bytes are used, and only the first eight numbers; eight that do not end
// within those bytes are a stop.
SetupSettings decode_setup_file(std::string_view bytes);

// Reads SETUP.ZD0 into SetupSettings.
void load_setup_settings(State& state);

// Replaces SETUP.ZD0 with SetupSettings, atomically.
void write_setup_file(State& state);

}  // namespace cardoro
