#pragma once
// Velmora keeps text 8-bit inside, in the Windows-1252 code page: code k is the character 1252
// maps k to. The five codes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same value, as Windows' own conversion does.

// The Unicode code point of 8-bit code k.
char32_t Windows1252ToUnicode(unsigned char code);
// Whether a code point is a C0 or C1 control character (or DEL): it has no glyph to draw.
bool IsControlCharacter(char32_t codePoint);
