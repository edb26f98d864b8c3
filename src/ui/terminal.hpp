// What shows the screen model to a person and reads their keys: the curses presenter in the real
// program, a scripted stand-in in the tests.
#pragma once

#include <string>

namespace cardoro {

class ScreenConsole;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Bring the display up to date with the visible page of the model. Called before every key wait
  // or poll and before a beep, never for each write.
  virtual void present(const ScreenConsole& screen) = 0;
  // A key text if one is waiting, else "" at once.
  virtual std::string poll_key() = 0;
  // Blocks (using no CPU) until a key arrives and returns its text.
  virtual std::string wait_key() = 0;
  virtual void beep() = 0;
};

}  // namespace cardoro
