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

// fontconfig answers every query with some font: a missing family must not pass unnoticed.
TEST(FontLookup, AMissingFontIsAnErrorNamingIt) {
  try {
    FindFontFile("Velmora No Such Face", 0);
    FAIL() << "fontconfig's fallback was taken for a missing font";
  } catch (const FontNotInstalledError& error) {
    EXPECT_EQ("Velmora No Such Face", error.Name());
    EXPECT_NE(std::string::npos, std::string(error.what()).find("\"Velmora No Such Face\" is not installed"));
  }
}

}  // namespace
