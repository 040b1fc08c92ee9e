#pragma once
// Text arrives as UTF-8 (from the command line, the settings file or the dialog). The 3D text
// draws it by Unicode code point; the bitmap font keeps 8-bit codes in the Windows-1252 code
// page, where code k is the character 1252 maps k to. The five codes 1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value, as Windows' own
// conversion does.
#include <string>
#include <string_view>

// The Unicode code point of 8-bit code k.
char32_t Windows1252ToUnicode(unsigned char code);
// "U+03A9": how messages name a character.
std::string CodePointName(char32_t codePoint);
// Whether a code point is a C0 or C1 control character (or DEL): it has no glyph to draw.
bool IsControlCharacter(char32_t codePoint);

// UTF-8 text as code points. A byte that does not start a well-formed UTF-8 sequence (a stray
// continuation byte, a cut-off, overlong or surrogate form, text saved in 1252 by hand) is taken
// as the character of the same 1252 code, so nothing the user wrote is dropped.
std::u32string Utf8ToCodePoints(std::string_view text);
// UTF-8 text as Windows-1252 codes, one byte a character, read as Utf8ToCodePoints reads it. A
// character 1252 has no code for becomes "?".
std::string Utf8ToWindows1252(std::string_view text);
