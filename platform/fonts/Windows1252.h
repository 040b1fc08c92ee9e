#pragma once
// Velmora keeps text 8-bit inside, in the Windows-1252 code page: code k is the character 1252
// maps k to. The five codes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same value, as Windows' own conversion does.
#include <string>
#include <string_view>

// The Unicode code point of 8-bit code k.
char32_t Windows1252ToUnicode(unsigned char code);
// Whether a code point is a C0 or C1 control character (or DEL): it has no glyph to draw.
bool IsControlCharacter(char32_t codePoint);

// UTF-8 text (from the command line, the settings file or the dialog) as Windows-1252 codes, one
// byte a character. A character 1252 has no code for becomes "?". A byte that does not start a
// well-formed UTF-8 sequence (a stray continuation byte, a cut-off, overlong or surrogate form,
// text saved in 1252 by hand) is taken as the 1252 code of the same value, so nothing the user
// wrote is dropped.
std::string Utf8ToWindows1252(std::string_view text);
