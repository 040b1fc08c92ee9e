#pragma once
// Screen-saver command lines and the run mode each selects, in the dispatch table's order of
// cases: for the table itself, and for the program as Windows starts it.
#include <string>
#include <vector>

#include "saver/RunMode.h"

// Stands in a case for the handle of a real window that the test makes (for the table alone, it
// is a handle that is not a number).
inline constexpr const char* kTestWindow = "<window>";

struct DispatchCase {
  std::vector<std::string> params;
  TRunMode mode;
  char letter;  // the mode letter ModeLetter reads
};

inline const std::vector<DispatchCase>& DispatchCases() {
  static const std::vector<DispatchCase> cases = {
      {{}, TRunMode::Properties, '\0'},
      {{"/c"}, TRunMode::Properties, 'C'},
      {{"/C"}, TRunMode::Properties, 'C'},
      {{"-c"}, TRunMode::Properties, 'C'},
      {{"/c:1234"}, TRunMode::Properties, 'C'},
      {{"/c", "1234"}, TRunMode::Properties, 'C'},
      {{"/s"}, TRunMode::FullScreen, 'S'},
      {{"/S"}, TRunMode::FullScreen, 'S'},
      {{"-S"}, TRunMode::FullScreen, 'S'},
      {{"-s"}, TRunMode::FullScreen, 'S'},
      {{"/p:1234"}, TRunMode::FullScreen, 'P'},
      {{"/p"}, TRunMode::FullScreen, 'P'},
      {{"/a"}, TRunMode::FullScreen, 'A'},
      {{"/x"}, TRunMode::FullScreen, 'X'},
      {{"/"}, TRunMode::FullScreen, '\0'},  // too short for a letter: one argument, full screen
      {{""}, TRunMode::FullScreen, '\0'},
      {{"/a", kTestWindow}, TRunMode::PasswordChange, 'A'},
      {{"/a", "1234"}, TRunMode::PasswordChange, 'A'},
      {{"-A", "x"}, TRunMode::PasswordChange, 'A'},
      {{"/p", "1234"}, TRunMode::Preview, 'P'},
      {{"/P", "0x4d2", "extra"}, TRunMode::Preview, 'P'},
      {{"/p", kTestWindow}, TRunMode::Preview, 'P'},
      {{"/s", "1234"}, TRunMode::FullScreen, 'S'},
      {{"xp", "1"}, TRunMode::Preview, 'P'},  // the first character is never examined
      {{"/\xe9", "1"}, TRunMode::FullScreen, '\xe9'},
  };
  return cases;
}
