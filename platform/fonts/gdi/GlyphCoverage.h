#pragma once
// Whether the font selected into a device context has its own glyph for a character (not the
// face's missing-glyph shape, not another face's through font linking) that wglUseFontOutlinesW
// can reach.
#include <windows.h>

// wglUseFontOutlinesW, like GDI's glyph calls, takes 16-bit characters: one beyond the first
// plane (most emoji) is out of its reach whatever the font holds. (Wine draws the missing-glyph
// box for U+1F600 from a face whose character map has it.)
inline constexpr char32_t kLastOutlinedCharacter = 0xFFFF;

bool HasGlyph(HDC dc, char32_t codePoint);
