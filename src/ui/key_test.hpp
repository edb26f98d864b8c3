// The key test: a full screen that shows every key as the program decodes it, and every code page
// 437 glyph, so that a user can check their terminal before anything else.
#pragma once

namespace cardoro {

class ScreenConsole;

// Runs until Esc is pressed twice in a row.
void run_key_test(ScreenConsole& screen);

}  // namespace cardoro
