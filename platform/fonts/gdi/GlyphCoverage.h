#pragma once
// Whether the font selected into a device context has its own glyph for a character (not the
// face's missing-glyph shape, not another face's through font linking).
#include <windows.h>

bool HasGlyph(HDC dc, char32_t codePoint);
