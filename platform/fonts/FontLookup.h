#pragma once
// Finds the font behind a Windows font name.
//
// On Windows the name is GDI's face name and stands for itself: GDI makes every font asked for,
// in the face asked for or in the one it substitutes for a missing face, as every Windows program
// gets it; nothing is missing there.
//
// On Linux, where the system's font configuration finds a file, Windows names the program's fonts
// by faces this system does not have; they resolve to chosen stand-ins: "Arial" to Liberation Sans
// (metric-compatible), "Times New Roman" to Liberation Serif, "Courier New" to Liberation Mono,
// "MS Sans Serif" to DejaVu Sans. Any other name is looked up as it stands. Letter case does not
// matter. The font configuration answers every query with some font, whatever its family; a name
// whose family is not installed is an error here (FontNotInstalledError), never a quiet
// substitute. A bold or italic request takes the family's bold or italic face where there is one,
// else its nearest face.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/fonts/FontStyle.h"

struct FontFile {
  std::string path;  // the font file; empty on Windows, where GDI opens faces by name and style
  int faceIndex = 0;
  std::string family;  // the installed family the name resolved to
  TFontStyles style = 0;
};

class FontNotInstalledError : public std::runtime_error {
 public:
  // what(): "font "<name>" is not installed (looked for family "<family>")".
  FontNotInstalledError(const std::string& name, const std::string& family);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// The family a Windows font name stands for here.
std::string StandInFamily(const std::string& windowsName);
// Throws FontNotInstalledError when the family is missing, std::runtime_error when the font
// configuration itself fails.
FontFile FindFontFile(const std::string& windowsName, TFontStyles style);
// An installed outline font of font's style that has codePoint, for when font itself lacks it:
// fontconfig's nearest font with the character on Linux, the first of a few wide-coverage faces
// with it on Windows (first plane only). None when no such font is installed.
std::optional<FontFile> FindFallbackFontFile(const FontFile& font, char32_t codePoint);
