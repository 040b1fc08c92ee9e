// The general number readers: any field of the grammar, rounded correctly.
#include "formats/smd/SmdNumbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

using namespace smd_numbers;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A real field that follows the grammar, as from_chars takes it: no plus sign, a point for a
// comma.
std::string NormalReal(std::string_view text) {
  if (text.front() == '+') text.remove_prefix(1);
  std::string normal(text);
  std::replace(normal.begin(), normal.end(), ',', '.');
  return normal;
}

// The power of ten of the first non-zero digit of a normal real that has one.
long long LeadingPowerOfTen(std::string_view normal) {
  const std::size_t mark = normal.find_first_of("eE");
  long long exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view digits = normal.substr(mark + 1);
    if (digits.front() == '+') digits.remove_prefix(1);
    // Only an exponent too long for a long long is out of range, and then it alone decides.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
      return digits.front() == '-' ? -(1LL << 62) : 1LL << 62;
  }
  const std::string_view mantissa = normal.substr(0, mark);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = static_cast<long long>(mantissa.find_first_of("123456789"));
  const auto integerEnd = static_cast<long long>(point);
  return exponent + (first < integerEnd ? integerEnd - first - 1 : integerEnd - first);
}

// Beyond float's range: an overflow saturates to infinity, an underflow goes to zero. A value
// beyond long double's range as well (or double's, where from_chars reads long double no wider,
// as MinGW's does) is left unread by from_chars; its first digit's place tells which it is.
float OutOfRange(const std::string& normal) {
  const bool negative = normal.front() == '-';
  long double value = 0;
  if (std::from_chars(normal.data(), normal.data() + normal.size(), value).ec == std::errc::result_out_of_range) {
    if (LeadingPowerOfTen(normal) > 0) return negative ? -INFINITY : INFINITY;
    return negative ? -0.0f : 0.0f;
  }
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(value);
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kInversePowers[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
                                     1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The decimal number of a real field: all its digits as one integer (while 19 fit), the power
// of ten that scales them, and whether every digit fitted.
struct Decimal {
  std::uint64_t significand = 0;
  int digits = 0;
  int scale = 0;
  bool negative = false;
};

// Digits from at into significand (which wraps past 19 digits; Decimal::digits tells); the end
// of the run.
inline const char* ScanDigits(const char* at, const char* const end, std::uint64_t& significand) {
  std::uint64_t value = significand;
  for (; at < end && IsDigit(*at); ++at) value = value * 10 + static_cast<std::uint64_t>(*at - '0');
  significand = value;
  return at;
}

// The exponent after its mark, added to scale; nullptr without digits.
const char* ScanExponent(const char* at, const char* const end, std::ptrdiff_t& scale) {
  const bool negative = at < end && *at == '-';
  if (at < end && (*at == '+' || *at == '-')) ++at;
  int exponent = 0;
  const char* const start = at;
  for (; at < end && IsDigit(*at); ++at) exponent = std::min(exponent * 10 + (*at - '0'), 100000);
  if (at == start) return nullptr;
  scale += negative ? -exponent : exponent;
  return at;
}

// Reads the real grammar from at as a Decimal: the end of the match, or nullptr when nothing
// matches (no digit, or an exponent mark without digits). Within a field split at commas a comma
// cannot be a decimal point, so only commaPoint readers take one.
template <bool commaPoint>
inline const char* ScanDecimal(const char* at, const char* const end, Decimal& decimal) {
  const bool negative = at < end && *at == '-';
  if (at < end && (*at == '+' || *at == '-')) ++at;
  std::uint64_t significand = 0;
  const char* const first = at;
  at = ScanDigits(at, end, significand);
  std::ptrdiff_t digits = at - first;
  std::ptrdiff_t scale = 0;
  if (at < end && (*at == '.' || (commaPoint && *at == ','))) {
    const char* const fraction = ++at;
    at = ScanDigits(at, end, significand);
    scale = fraction - at;
    digits += at - fraction;
  }
  if (digits == 0) return nullptr;
  if (at < end && (*at == 'e' || *at == 'E')) {
    at = ScanExponent(at + 1, end, scale);
    if (at == nullptr) return nullptr;
  }
  decimal = {significand, static_cast<int>(std::min<std::ptrdiff_t>(digits, 1 << 20)),
             static_cast<int>(std::clamp<std::ptrdiff_t>(scale, -(1 << 20), 1 << 20)), negative};
  return at;
}


// Kept out of line so that the fast path stays small where it is inlined.
[[gnu::noinline]] float ExactDecimalToFloat(std::string_view text) {
  const std::string normal = NormalReal(text);
  float value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  return result.ec == std::errc::result_out_of_range ? OutOfRange(normal) : value;
}

// Rounded correctly to float; the extended-precision detour can only differ for decimals within
// 2^-64 of the midpoint between two floats. Most fields take the fast path: up to 2^53 as the
// digits' integer and a power of ten up to 10^22 are exact doubles, and the product with the
// power (or with its rounded inverse, within two double ulps) rounds to the correct float
// unless it lies next to a float midpoint. text is the decimal's own text, for the detour.
inline float DecimalToFloat(const Decimal& decimal, std::string_view text) {
  if (decimal.digits <= 19 && decimal.significand <= (std::uint64_t{1} << 53) && decimal.scale >= -22 &&
      decimal.scale <= 22) {
    // Below 2^63 the signed conversion is one instruction.
    const double significand = static_cast<double>(static_cast<std::int64_t>(decimal.significand));
    const bool divide = decimal.scale < 0;
    const double value =
        divide ? significand * kInversePowers[-decimal.scale] : significand * kPowersOfTen[decimal.scale];
    if (!NearFloatMidpoint(value, divide ? 4 : 0) && std::fabs(value) <= FLT_MAX)
      return static_cast<float>(decimal.negative ? -value : value);
  }
  return ExactDecimalToFloat(text);
}

}  // namespace

bool ParseSmdInteger(std::string_view text, std::int32_t& value) {
  // from_chars takes a minus sign but no plus sign.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return false;
  }
  if (text.empty() || text[0] == '+') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

float ParseSmdReal(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Decimal decimal;
  const char* const end = text.data() + text.size();
  const char* const matched = ScanDecimal<true>(text.data(), end, decimal);
  return matched != nullptr && matched == end ? DecimalToFloat(decimal, text) : 0;
}

// Out of line, so that the short reader's caller keeps no registers for it.
const char* ReadSmdReal(const char* at, const char* end, float& value) {
  Decimal decimal;
  const char* const matched = ScanDecimal<false>(at, end, decimal);
  if (matched != nullptr) value = DecimalToFloat(decimal, std::string_view(at, static_cast<std::size_t>(matched - at)));
  return matched;
}
