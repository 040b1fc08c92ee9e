// The clock's separator as real locales give it. The locales are compiled for the tests into the
// folder LOCPATH names (see make-test-locales.sh); one that is not there skips its case and says so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "platform/locale/TimeSeparator.h"

namespace {

struct LocaleCase {
  const char* locale;
  const char* timeFormat;  // what the locale's source says, for the reader
  const char* separator;
};

void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << locale.locale; }

class LocaleTimeSeparatorCase : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTimeSeparatorCase, IsTheTextBetweenHourAndMinute) {
  const auto separator = LocaleTimeSeparator(GetParam().locale);
  if (!separator) GTEST_SKIP() << "locale " << GetParam().locale << " is not installed";
  EXPECT_EQ(*separator, GetParam().separator) << GetParam().timeFormat;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTimeSeparatorCase,
    ::testing::Values(LocaleCase{"C", "%H:%M:%S", ":"},
                      LocaleCase{"fi_FI.UTF-8", "%H.%M.%S", "."},
                      LocaleCase{"nb_NO.UTF-8", "kl. %H.%M %z", "."},
                      LocaleCase{"te_IN.UTF-8", "%p%I.%M.%S %Z", "."},
                      LocaleCase{"de_DE.UTF-8", "%T", ":"},
                      LocaleCase{"en_US.UTF-8", "%r", ":"},
                      LocaleCase{"ko_KR.UTF-8", "%H<hour> %M<minute> %S<second>", ":"}),
    [](const auto& locale) {
      const std::string name = locale.param.locale;
      return name.substr(0, name.find('.'));
    });

TEST(LocaleTimeSeparator, IsNoneForALocaleThatDoesNotExist) {
  EXPECT_FALSE(LocaleTimeSeparator("xx_NOWHERE.UTF-8").has_value());
}

TEST(ClockSeparatorOrDefault, KeepsShortPunctuationOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {":", ":"}, {".", "."}, {" h ", ":"}, {"", ":"}, {"h", ":"}, {"\xEC\x8B\x9C ", ":"}, {"::::", ":"}};
  for (const auto& [between, separator] : cases) EXPECT_EQ(ClockSeparatorOrDefault(between), separator) << between;
}

}  // namespace
