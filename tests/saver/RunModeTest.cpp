// The dispatch table and the window-handle argument, without windows.
#include <gtest/gtest.h>

#include "saver/RunMode.h"
#include "tests/saver/DispatchCases.h"

namespace {

// Each case is checked against both ChooseRunMode and ModeLetter; the brackets show an empty
// argument as [].
TEST(RunMode, DispatchTableInItsOrder) {
  for (const DispatchCase& c : DispatchCases()) {
    std::string shown;
    for (const auto& p : c.params) shown += "[" + p + "]";
    EXPECT_EQ(ChooseRunMode(c.params), c.mode) << shown;
    EXPECT_EQ(ModeLetter(c.params), c.letter) << shown;
  }
}

TEST(RunMode, WindowHandleIsANumberOrZero) {
  // Only whole decimal or 0x/0X hex text gives a handle; signs, spaces, trailing letters, a bare
  // 0x or a too-large value all give 0, like empty text.
  const std::pair<const char*, unsigned long> cases[] = {
      {"1234", 1234},   {"0x2a", 42}, {"0X2A", 42},    {"0", 0},       {"", 0},
      {"12ab", 0},      {"-5", 0},    {" 12", 0},      {"0x", 0},      {"abc", 0},
      {"99999999999999999999999", 0},
  };
  for (const auto& [text, handle] : cases) EXPECT_EQ(ParseWindowHandle(text), handle) << text;
}

}  // namespace
