#pragma once
// One opened FreeType face, with the glyph of a Unicode character. The FreeType library handle is
// shared by the process and lives until it ends.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "platform/fonts/FontLookup.h"

class FreeTypeFace {
 public:
  // Throws std::runtime_error naming the file when FreeType cannot open it.
  explicit FreeTypeFace(const FontFile& file);
  ~FreeTypeFace();
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  FT_Face Get() const { return face_; }
  // The character's glyph index: the font's missing-glyph index 0 when it lacks the character.
  FT_UInt GlyphIndex(char32_t codePoint) const;
  // Whether the outline's outer contours run counter-clockwise (PostScript's direction) rather
  // than clockwise (TrueType's); valid after loading a glyph.
  bool ReverseFill() const;

 private:
  FT_Face face_ = nullptr;
};
