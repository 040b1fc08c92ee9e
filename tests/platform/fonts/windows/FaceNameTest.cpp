// Windows font names on Windows: GDI's faces, found by name in any letter case.
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/FontLookup.h"

namespace {

TEST(FontLookup, WindowsNamesAreGdiFaces) {
  struct Case {
    const char* name;
    TFontStyles style;
    const char* family;
  };
  const Case cases[] = {
      {"Arial", 0, "Arial"},
      {"arIAL", fsBold, "Arial"},
      {"Arial", fsItalic, "Arial"},
      {"MS Sans Serif", fsBold, "MS Sans Serif"},
  };
  for (const Case& c : cases) {
    const FontFile file = FindFontFile(c.name, c.style);
    EXPECT_EQ(c.family, file.family) << c.name;
    EXPECT_EQ(c.style, file.style) << c.name;
    EXPECT_TRUE(file.path.empty()) << c.name << ": " << file.path;
  }
}

}  // namespace
