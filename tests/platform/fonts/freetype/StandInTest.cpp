// Windows font names on Linux: each resolves to the stand-in family chosen for it, in the face the
// style asks for.
#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/FontLookup.h"

namespace {

TEST(FontLookup, WindowsNamesResolveToTheirChosenStandIns) {
  struct Case {
    const char* name;
    TFontStyles style;
    const char* family;
    const char* fileStem;
  };
  const Case cases[] = {
      {"Arial", 0, "Liberation Sans", "LiberationSans-Regular"},
      {"arIAL", fsBold, "Liberation Sans", "LiberationSans-Bold"},
      {"Arial", fsItalic, "Liberation Sans", "LiberationSans-Italic"},
      {"MS Sans Serif", fsBold, "DejaVu Sans", "DejaVuSans-Bold"},
      {"DejaVu Sans", 0, "DejaVu Sans", "DejaVuSans."},
  };
  for (const Case& c : cases) {
    const FontFile file = FindFontFile(c.name, c.style);
    EXPECT_EQ(c.family, file.family) << c.name;
    EXPECT_NE(std::string::npos, file.path.find(c.fileStem)) << c.name << ": " << file.path;
  }
}

}  // namespace
