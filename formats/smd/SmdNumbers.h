#pragma once
// The numbers of SMD fields: the general readers for any field, and short readers for the shapes
// that make up nearly all of a model ("-0.973687", "21.570000", "12"), which read eight
// characters at a time without a branch per character.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// A decimal integer (optional sign) that fits 32 bits; false otherwise.
bool ParseSmdInteger(std::string_view text, std::int32_t& value);
// An optional sign, digits with at most one point or comma, an optional exponent, trailing
// spaces; rounded correctly to float (out of range: infinity or zero). Anything else reads as 0.
float ParseSmdReal(std::string_view text);

// The real grammar from at, with only a point as decimal point (a comma would have split the
// field), scanning no further than end: the end of the match, or nullptr when nothing matches.
const char* ReadSmdReal(const char* at, const char* end, float& value);

namespace smd_numbers {

inline std::uint64_t Load64(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// How many of the eight characters in chunk (the first in the lowest byte) lead as digits. A
// byte is flagged when it is not a digit; a carry or borrow only starts at such a byte and only
// disturbs the bytes after it, so the lowest flag is exact.
inline int LeadingDigits(std::uint64_t chunk) {
  const std::uint64_t flags = ((chunk + 0x4646464646464646u) | (chunk - 0x3030303030303030u)) & 0x8080808080808080u;
  return std::countr_zero(flags) / 8;
}

// The value of the first count (0 to 8) digits of chunk: shifted so that they are the last
// digits of eight (two shifts, so that a count of 0 gives 0), then combined pairwise in three
// multiplications.
inline std::uint64_t DigitsValue(std::uint64_t chunk, int count) {
  const int gap = 4 * (8 - count);
  std::uint64_t value = ((chunk - 0x3030303030303030u) << gap) << gap;
  value = value * 10 + (value >> 8);
  return (((value & 0x000000FF000000FFu) * 0x000F424000000064u) +
          (((value >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u)) >> 32;
}

inline constexpr double kInverses[] = {1e-0, 1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                       1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
inline constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Whether d lies within margin double ulps of the midpoint between two floats: rounding d to
// float could then differ from rounding the exact value.
inline bool NearFloatMidpoint(double d, std::uint64_t margin) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1);
  const std::uint64_t midpoint = std::uint64_t{1} << 28;
  return low + margin >= midpoint && low <= midpoint + margin;
}

}  // namespace smd_numbers

// The value of a real whose digits, read as one integer, stand fractionDigits places after the
// point: false next to a float midpoint, where the general reader must round. Fifteen digits at
// most, so that they are exact as a double and the product with the inverse power lies within
// two ulps of the exact quotient.
[[gnu::always_inline]] inline bool SmdRealFromDigits(std::uint64_t digits, int fractionDigits, bool negative,
                                                     float& value) {
  using namespace smd_numbers;
  const double product = static_cast<double>(static_cast<std::int64_t>(digits)) * kInverses[fractionDigits];
  if (NearFloatMidpoint(product, 4)) return false;
  // The sign goes on as a bit, which keeps the sign of "-0" without a branch.
  value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(static_cast<float>(product)) |
                               (static_cast<std::uint32_t>(negative) << 31));
  return true;
}

// The leading digits of sixteen characters, lo holding the first eight: how many (up to 16) and
// their value. Both words are always read, so that numbers of seven and of eight digits, which
// files mix, cost no mispredicted branch.
inline std::uint64_t LeadingDigitsValue(std::uint64_t lo, std::uint64_t hi, int& count) {
  using namespace smd_numbers;
  const int first = LeadingDigits(lo);
  const int more = LeadingDigits(hi) & -(first >> 3);
  count = first + more;
  return DigitsValue(lo, first) * kPowers[more] + DigitsValue(hi, more);
}

// The common shapes of reals in model files, an optional minus sign and digits, maybe with a
// point ("-0.973687", "12"), fifteen digits at most, read a word at a time instead of with a
// mispredicted branch at the end of each run of digits. The end of the match, or nullptr for any
// other shape and for values next to a float midpoint: the general reader then reads the field.
// Sixteen bytes must be readable past the sign, and the byte after a line is neither a digit nor
// a point.
[[gnu::always_inline]] inline const char* ReadShortSmdReal(const char* at, float& value) {
  using namespace smd_numbers;
  const bool negative = *at == '-';
  at += negative ? 1 : 0;
  const std::uint64_t lo = Load64(at);
  const std::uint64_t hi = Load64(at + 8);
  const int whole = LeadingDigits(lo);
  if (whole == 0 || whole == 8) return nullptr;
  if (at[whole] != '.') {
    // Seven digits are exact in a float; negating the float keeps the sign of "-0".
    const float magnitude = static_cast<float>(DigitsValue(lo, whole));
    value = negative ? -magnitude : magnitude;
    return at + whole;
  }
  // Six decimals, as printf's "%f" writes them and nearly every exporter uses: the digits after
  // the point are a word of their own.
  const std::uint64_t decimals = Load64(at + whole + 1);
  if (LeadingDigits(decimals) == 6) {
    const std::uint64_t significand = DigitsValue(lo, whole) * 1000000 + DigitsValue(decimals, 6);
    if (!SmdRealFromDigits(significand, 6, negative, value)) return nullptr;
    return at + whole + 7;
  }
  // Closing the point's gap makes one run of the digits on both sides.
  const std::uint64_t before = (std::uint64_t{1} << (8 * whole)) - 1;
  const std::uint64_t closedLo = (lo & before) | ((lo >> 8) & ~before) | (hi << 56);
  int digits = 0;
  const std::uint64_t significand = LeadingDigitsValue(closedLo, hi >> 8, digits);
  const int fraction = digits - whole;
  if (fraction == 0 || digits == 15 || !SmdRealFromDigits(significand, fraction, negative, value)) return nullptr;
  return at + digits + 1;
}

// A decimal integer of one to eight digits after an optional sign, which always fits 32 bits:
// the end of its digits, or nullptr. Eight bytes must be readable past the sign.
[[gnu::always_inline]] inline const char* ReadShortSmdInteger(const char* at, std::int32_t& value) {
  using namespace smd_numbers;
  const bool negative = *at == '-';
  if (*at == '+' || *at == '-') ++at;
  const std::uint64_t chunk = Load64(at);
  const int digits = LeadingDigits(chunk);
  if (digits == 0) return nullptr;
  const auto magnitude = static_cast<std::int32_t>(DigitsValue(chunk, digits));
  value = negative ? -magnitude : magnitude;
  return at + digits;
}
