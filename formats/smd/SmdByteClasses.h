#pragma once
// The byte classes that cut SMD text into lines and fields.
#include <array>
#include <cstdint>

enum SmdByteClass : std::uint8_t { kSmdOther, kSmdBlank, kSmdLineEnd, kSmdComma, kSmdQuote };

namespace smd_byte_classes {

constexpr std::array<SmdByteClass, 256> MakeClasses() {
  std::array<SmdByteClass, 256> classes{};
  for (int c = 1; c <= 32; ++c) classes[static_cast<std::size_t>(c)] = kSmdBlank;
  classes[0] = classes['\n'] = classes['\r'] = kSmdLineEnd;
  classes[','] = kSmdComma;
  classes['"'] = kSmdQuote;
  return classes;
}

inline constexpr std::array<SmdByteClass, 256> kClasses = MakeClasses();

}  // namespace smd_byte_classes

// Blanks are codes 1 to 32 other than LF and CR, which end lines as NUL ends the text.
inline SmdByteClass SmdByteClassOf(char c) { return smd_byte_classes::kClasses[static_cast<unsigned char>(c)]; }

// The LF, CR or NUL that ends the line at.
inline const char* SmdLineEnd(const char* at) {
  while (SmdByteClassOf(*at) != kSmdLineEnd) ++at;
  return at;
}
