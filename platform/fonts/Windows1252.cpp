/*
 * Converts UTF-8 text to code points or Windows-1252 bytes, and maps 1252 bytes back to code
 * points. Every byte that does not begin a well-formed UTF-8 sequence is read as a 1252 byte, so
 * decoding never fails.
 */
#include "platform/fonts/Windows1252.h"

#include <cstdio>
#include <optional>

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// length is the number of bytes the sequence took from the text.
struct DecodedCharacter {
  char32_t codePoint;
  std::size_t length;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The second byte's range narrows for some lead bytes: that is what rules out overlong forms,
// surrogates and code points above U+10FFFF.
struct LeadByteForm {
  std::size_t length;
  char32_t payloadMask;
  unsigned char secondLow;
  unsigned char secondHigh;
};

// The narrowed second-byte ranges follow the UTF-8 standard. E0 needs A0..BF (no overlong
// three-byte forms), ED needs 80..9F (no surrogates D800..DFFF), F0 needs 90..BF (no overlong
// four-byte forms), and F4 needs 80..8F (nothing above U+10FFFF). ASCII and C0, C1 or F5..FF lead
// bytes get no form, so the caller takes them as single 1252 bytes.
std::optional<LeadByteForm> FormOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return LeadByteForm{2, 0x1F, 0x80, 0xBF};
  if (lead == 0xE0) return LeadByteForm{3, 0x0F, 0xA0, 0xBF};
  if (lead == 0xED) return LeadByteForm{3, 0x0F, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return LeadByteForm{3, 0x0F, 0x80, 0xBF};
  if (lead == 0xF0) return LeadByteForm{4, 0x07, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return LeadByteForm{4, 0x07, 0x80, 0xBF};
  if (lead == 0xF4) return LeadByteForm{4, 0x07, 0x80, 0x8F};
  return std::nullopt;
}

// The well-formed multi-byte sequence at the start of text, if there is one.
std::optional<DecodedCharacter> DecodeSequence(std::string_view text) {
  // The caller must pass non-empty text. Reading text[1] below is guarded by the length check,
  // since every form is at least two bytes.
  const auto form = FormOf(static_cast<unsigned char>(text[0]));
  if (!form || text.size() < form->length) return std::nullopt;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < form->secondLow || second > form->secondHigh) return std::nullopt;
  // For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t codePoint = static_cast<unsigned char>(text[0]) & form->payloadMask;
  for (std::size_t i = 1; i < form->length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return std::nullopt;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return DecodedCharacter{codePoint, form->length};
}

char UnicodeToWindows1252(char32_t codePoint) {
  // ASCII and 0xA0..0xFF are identical in Latin-1 and 1252. Only 0x80..0x9F need the table.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (unsigned code = 0; code < 32; ++code)
    if (kHighControls[code] == codePoint) return static_cast<char>(0x80 + code);
  // The table also holds the five C1 controls for undefined codes, so those round-trip. Anything
  // else is lost as '?'.
  return '?';
}

}  // namespace

char32_t Windows1252ToUnicode(unsigned char code) {
  return code >= 0x80 && code <= 0x9F ? kHighControls[code - 0x80] : static_cast<char32_t>(code);
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  // %04X pads to four digits and widens for larger values, e.g. "U+1F600".
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

bool IsControlCharacter(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string codePoints;
  // A byte never yields more than one code point, so this size is an upper bound.
  codePoints.reserve(text.size());
  while (!text.empty()) {
    const auto decoded = DecodeSequence(text);
    // A lone 0x80 byte becomes U+20AC, and 0xE9 alone becomes U+00E9.
    codePoints += decoded ? decoded->codePoint : Windows1252ToUnicode(static_cast<unsigned char>(text[0]));
    text.remove_prefix(decoded ? decoded->length : 1);
  }
  return codePoints;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string codes;
  for (const char32_t codePoint : Utf8ToCodePoints(text)) codes += UnicodeToWindows1252(codePoint);
  return codes;
}
