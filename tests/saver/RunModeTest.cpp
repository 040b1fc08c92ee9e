// The dispatch table and the window-handle argument, without windows.
#include <gtest/gtest.h>

#include "saver/RunMode.h"

namespace {

using Params = std::vector<std::string>;

TEST(RunMode, DispatchTableInItsOrder) {
  struct Case {
    Params params;
    TRunMode mode;
    char letter;
  };
  const Case cases[] = {
      {{}, TRunMode::Properties, '\0'},
      {{"/c"}, TRunMode::Properties, 'C'},
      {{"/C"}, TRunMode::Properties, 'C'},
      {{"-c"}, TRunMode::Properties, 'C'},
      {{"/c:1234"}, TRunMode::Properties, 'C'},
      {{"/c", "1234"}, TRunMode::Properties, 'C'},
      {{"/s"}, TRunMode::FullScreen, 'S'},
      {{"-S"}, TRunMode::FullScreen, 'S'},
      {{"/p:1234"}, TRunMode::FullScreen, 'P'},
      {{"/p"}, TRunMode::FullScreen, 'P'},
      {{"/a"}, TRunMode::FullScreen, 'A'},
      {{"/x"}, TRunMode::FullScreen, 'X'},
      {{"/"}, TRunMode::FullScreen, '\0'},  // too short for a letter: one argument, full screen
      {{""}, TRunMode::FullScreen, '\0'},
      {{"/a", "1234"}, TRunMode::PasswordChange, 'A'},
      {{"-A", "x"}, TRunMode::PasswordChange, 'A'},
      {{"/p", "1234"}, TRunMode::Preview, 'P'},
      {{"/P", "0x2a", "extra"}, TRunMode::Preview, 'P'},
      {{"/s", "1234"}, TRunMode::FullScreen, 'S'},
      {{"xp", "1"}, TRunMode::Preview, 'P'},  // the first character is never examined
      {{"/\xe9", "1"}, TRunMode::FullScreen, '\xe9'},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& p : c.params) shown += "[" + p + "]";
    EXPECT_EQ(ChooseRunMode(c.params), c.mode) << shown;
    EXPECT_EQ(ModeLetter(c.params), c.letter) << shown;
  }
}

TEST(RunMode, WindowHandleIsANumberOrZero) {
  const std::pair<const char*, unsigned long> cases[] = {
      {"1234", 1234},   {"0x2a", 42}, {"0X2A", 42},    {"0", 0},       {"", 0},
      {"12ab", 0},      {"-5", 0},    {" 12", 0},      {"0x", 0},      {"abc", 0},
      {"99999999999999999999999", 0},
  };
  for (const auto& [text, handle] : cases) EXPECT_EQ(ParseWindowHandle(text), handle) << text;
}

}  // namespace
