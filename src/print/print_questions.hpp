// The typed answers of the print dialogue.
#pragma once

#include "core/state.hpp"

namespace cardoro {

// "Left Margin Spaces (default=1): " on the redrawn menu frame; sets PrintJob.left_margin, rounded
// down, with anything below 1 (an empty answer, 0, a negative number) counting as 1.
void ask_left_margin(State& state);

}  // namespace cardoro
