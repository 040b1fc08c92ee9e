// What the user's UTF-8 text becomes on its way to the glyph lists.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/fonts/Windows1252.h"

namespace {

// One table row: the name that labels the test in output, the UTF-8 bytes given to
// Utf8ToWindows1252, and the bytes it must return.
struct Conversion {
  const char* name;
  std::string utf8;
  std::string codes;
};

// The case's name stands for it in test output, not its bytes.
void PrintTo(const Conversion& conversion, std::ostream* out) { *out << conversion.name; }

// Value-parameterised fixture. Each Conversion in the instantiation below becomes its own test,
// named by the lambda at the end of INSTANTIATE_TEST_SUITE_P.
class Utf8ToWindows1252Case : public ::testing::TestWithParam<Conversion> {};

TEST_P(Utf8ToWindows1252Case, GivesTheCodesOfTheCodePage) {
  EXPECT_EQ(Utf8ToWindows1252(GetParam().utf8), GetParam().codes);
}

// The rows show two rules. A well-formed sequence becomes one code-page byte, or one '?' if the
// page lacks that character, so the four bytes of FourByteEmojiIsOneQuestionMark give a single
// '?'. A byte that starts no well-formed sequence is kept as it is, and this includes overlong
// forms, surrogates and sequences that are cut off. ValidTextResumesAfterAnInvalidByte shows
// decoding picking up straight after such a byte.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8ToWindows1252Case,
    ::testing::Values(
        Conversion{"Ascii", "Your 3D text\t~", "Your 3D text\t~"},
        Conversion{"Empty", "", ""},
        Conversion{"LatinOneLetters", "\xC3\xA9t\xC3\xA9 Stra\xC3\x9F" "e \xC2\xA9 \xC3\xBF", "\xE9t\xE9 Stra\xDF" "e \xA9 \xFF"},
        Conversion{"EuroAndLigatureFromTheHighBlock", "\xE2\x82\xAC" "5 \xC5\x92uvre \xE2\x84\xA2", "\x80" "5 \x8Cuvre \x99"},
        Conversion{"GreekIsNotInTheCodePage", "\xCE\xA9mega", "?mega"},
        Conversion{"FourByteEmojiIsOneQuestionMark", "a\xF0\x9F\x98\x80" "b", "a?b"},
        Conversion{"ControlThatTheCodePageKeeps", "\xC2\x81\xC2\x9D", "\x81\x9D"},
        Conversion{"ControlThatTheCodePageLacks", "\xC2\x80", "?"},
        Conversion{"TextSavedInTheCodePageByHand", "Gr\xFC\xDF" "e \x80", "Gr\xFC\xDF" "e \x80"},
        Conversion{"StrayContinuationByte", "a\xA9" "b", "a\xA9" "b"},
        Conversion{"SequenceCutOffAtTheEnd", "ab\xE2\x82", "ab\xE2\x82"},
        Conversion{"SequenceCutOffByAnAsciiByte", "\xE2\x82" "x", "\xE2\x82" "x"},
        Conversion{"OverlongSlash", "\xC0\xAF", "\xC0\xAF"},
        Conversion{"OverlongThreeByteForm", "\xE0\x80\xAF", "\xE0\x80\xAF"},
        Conversion{"Surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        Conversion{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        Conversion{"BytesNeverInUtf8", "\xFE\xFF", "\xFE\xFF"},
        Conversion{"ValidTextResumesAfterAnInvalidByte", "\xE9\xC3\xA9", "\xE9\xE9"}),
    [](const auto& conversion) { return std::string(conversion.param.name); });

// The 3D text's reading of the same bytes: every well-formed character whole, every other byte as
// its Windows-1252 character.
TEST(Utf8ToCodePoints, TakesWholeCharactersAndOtherBytesAsTheCodePage) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string codePoints;
  };
  // Unlike Utf8ToWindows1252, nothing turns into '?'. A code point outside the page stays itself,
  // and each stray byte maps through the code page. In "sequence cut off at the end", 0xE2 stays
  // U+00E2 and 0x82 becomes U+201A. The undefined 0x81 stays U+0081.
  const Case cases[] = {
      {"Greek", "\xCE\xA9mega", U"\x3A9mega"},
      {"four-byte emoji", "a\xF0\x9F\x98\x80" "b", U"a\x1F600" "b"},
      {"text saved in the code page by hand", "Gr\xFC\xDF" "e \x80", U"Gr\xFC\xDF" "e \x20AC"},
      {"undefined code of the code page", "\x81", U"\x81"},
      {"sequence cut off at the end", "ab\xE2\x82", U"ab\xE2\x201A"},
      {"surrogate form", "\xED\xA0\x80", U"\xED\xA0\x20AC"},
      {"empty", "", U""},
  };
  // The case name goes with each failure because the loop gives no other label.
  for (const Case& c : cases) EXPECT_EQ(c.codePoints, Utf8ToCodePoints(c.utf8)) << c.name;
}

}  // namespace
