/*
 * Opens font files with FreeType and answers per-character glyph lookups. The library handle is
 * created on first use and shared by every face.
 */
#include "platform/fonts/freetype/FreeTypeFace.h"

#include <stdexcept>

namespace {

FT_Library Library() {
  // A function-local static is initialised once. If initialisation throws, the next call tries
  // again.
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) throw std::runtime_error("FreeType: cannot initialise the library");
    return created;
  }();
  return library;
}

}  // namespace

FreeTypeFace::FreeTypeFace(const FontFile& file) {
  if (FT_New_Face(Library(), file.path.c_str(), file.faceIndex, &face_) != 0)
    throw std::runtime_error("FreeType: cannot open font file \"" + file.path + "\"");
  // Selecting the Unicode charmap makes GlyphIndex take code points directly.
  FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
}

FreeTypeFace::~FreeTypeFace() { FT_Done_Face(face_); }

// A result of 0 means the character is missing, which callers test as false.
FT_UInt FreeTypeFace::GlyphIndex(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint); }

// Reads the glyph slot, so it only describes the most recently loaded glyph.
bool FreeTypeFace::ReverseFill() const { return (face_->glyph->outline.flags & FT_OUTLINE_REVERSE_FILL) != 0; }
