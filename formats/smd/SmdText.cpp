#include "formats/smd/SmdText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>

#include "mesh/MeshErrors.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A quoted field starting after the opening quote; at ends after the closing quote. Only a field
// with doubled quotes needs a copy.
std::string_view QuotedField(std::string_view line, std::size_t& at, std::deque<std::string>& unescaped) {
  const std::size_t start = at;
  while (at < line.size() && line[at] != '"') ++at;
  if (at + 1 >= line.size() || line[at + 1] != '"') {
    const std::string_view field = line.substr(start, at - start);
    if (at < line.size()) ++at;
    return field;
  }
  std::string& field = unescaped.emplace_back(line.substr(start, at - start));
  while (at < line.size()) {
    const char c = line[at++];
    if (c != '"') {
      field += c;
    } else if (at < line.size() && line[at] == '"') {
      field += '"';
      ++at;
    } else {
      break;
    }
  }
  return field;
}

// A real field that follows the grammar, as from_chars takes it: no plus sign, a point for a
// comma.
std::string NormalReal(std::string_view text) {
  if (text.front() == '+') text.remove_prefix(1);
  std::string normal(text);
  std::replace(normal.begin(), normal.end(), ',', '.');
  return normal;
}

// Beyond float's range: an overflow saturates to infinity, an underflow goes to zero.
float OutOfRange(const std::string& normal) {
  long double value = 0;
  std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(value);
}


constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kInverses[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
                                1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The decimal number of a real field: all its digits as one integer (while 19 fit), the power
// of ten that scales them, and whether every digit fitted.
struct Decimal {
  std::uint64_t significand = 0;
  int digits = 0;
  int scale = 0;
  bool negative = false;
};

// How many of the eight characters in chunk (the first in the lowest byte) lead as digits. A
// byte is flagged when it is not a digit; a carry or borrow only starts at such a byte and only
// disturbs the bytes after it, so the lowest flag is exact.
int LeadingDigits(std::uint64_t chunk) {
  const std::uint64_t flags = ((chunk + 0x4646464646464646u) | (chunk - 0x3030303030303030u)) & 0x8080808080808080u;
  return flags == 0 ? 8 : std::countr_zero(flags) / 8;
}

// The value of the first count (1 to 8) digits of chunk: shifted so that they are the last
// digits of eight, then combined pairwise in three multiplications.
std::uint64_t DigitsValue(std::uint64_t chunk, int count) {
  std::uint64_t value = (chunk - 0x3030303030303030u) << (8 * (8 - count));
  value = value * 10 + (value >> 8);
  return (((value & 0x000000FF000000FFu) * 0x000F424000000064u) +
          (((value >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u)) >> 32;
}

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

// Whether d lies within margin double ulps of the midpoint between two floats: rounding d to
// float could then differ from rounding the exact value, so such values take the slow path.
bool NearFloatMidpoint(double d, std::uint64_t margin) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1);
  const std::uint64_t midpoint = std::uint64_t{1} << 28;
  return low + margin >= midpoint && low <= midpoint + margin;
}

// The character classes of field splitting.
enum CharClass : std::uint8_t { kOther, kBlank, kComma, kQuote };

constexpr std::array<CharClass, 256> MakeClasses() {
  std::array<CharClass, 256> classes{};
  for (int c = 1; c <= 32; ++c) classes[static_cast<std::size_t>(c)] = kBlank;
  classes[','] = kComma;
  classes['"'] = kQuote;
  return classes;
}
constexpr std::array<CharClass, 256> kClasses = MakeClasses();

CharClass ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

const char* SkipBlanks(const char* at, const char* end) {
  while (at < end && ClassOf(*at) == kBlank) ++at;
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
    const double value = divide ? significand * kInverses[-decimal.scale] : significand * kPowers[decimal.scale];
    if (!NearFloatMidpoint(value, divide ? 4 : 0) && std::fabs(value) <= FLT_MAX)
      return static_cast<float>(decimal.negative ? -value : value);
  }
  return ExactDecimalToFloat(text);
}

// The leading digits of sixteen characters, lo holding the first eight: how many (up to 16) and
// their value, which wraps past 19 digits.
std::uint64_t LeadingDigitsValue(std::uint64_t lo, std::uint64_t hi, int& count) {
  static constexpr std::uint64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  count = LeadingDigits(lo);
  if (count < 8) return count == 0 ? 0 : DigitsValue(lo, count);
  const int more = LeadingDigits(hi);
  count += more;
  const std::uint64_t value = DigitsValue(lo, 8);
  return more == 0 ? value : value * kScales[more] + DigitsValue(hi, more);
}

// The common shapes of reals in model files, an optional minus sign and digits, maybe with a
// point ("-0.973687", "12"), fifteen digits at most, read a word at a time instead of with a
// mispredicted branch at the end of each run of digits. The end of the match, or nullptr for any
// other shape and for values next to a float midpoint: the general scan then reads the field.
// Sixteen bytes must be readable from at, and the character after a line is neither a digit nor
// a point.
const char* ReadShortReal(const char* at, float& value) {
  const bool negative = *at == '-';
  at += negative ? 1 : 0;
  std::uint64_t lo, hi;
  std::memcpy(&lo, at, sizeof lo);
  std::memcpy(&hi, at + 8, sizeof hi);
  const int whole = LeadingDigits(lo);
  if (whole == 0 || whole == 8) return nullptr;
  if (at[whole] != '.') {
    // Seven digits are exact in a float; negating the float keeps the sign of "-0".
    const float magnitude = static_cast<float>(DigitsValue(lo, whole));
    value = negative ? -magnitude : magnitude;
    return at + whole;
  }
  // Closing the point's gap makes one run of the digits on both sides.
  const std::uint64_t before = (std::uint64_t{1} << (8 * whole)) - 1;
  const std::uint64_t closedLo = (lo & before) | ((lo >> 8) & ~before) | (hi << 56);
  int digits = 0;
  const std::uint64_t significand = LeadingDigitsValue(closedLo, hi >> 8, digits);
  const int fraction = digits - whole;
  if (fraction == 0 || digits == 15) return nullptr;
  // Fourteen digits at most: exact as a double, and the product is within two ulps.
  const double product = static_cast<double>(static_cast<std::int64_t>(significand)) * kInverses[fraction];
  if (NearFloatMidpoint(product, 4)) return nullptr;
  value = static_cast<float>(negative ? -product : product);
  return at + digits + 1;
}

// Out of line, so that the short path's caller keeps no registers for it.
[[gnu::noinline]] const char* ReadAnyReal(const char* at, const char* end, float& value) {
  Decimal decimal;
  const char* const matched = ScanDecimal<false>(at, end, decimal);
  if (matched != nullptr) value = DecimalToFloat(decimal, std::string_view(at, static_cast<std::size_t>(matched - at)));
  return matched;
}

}  // namespace

std::vector<std::string_view> SplitSmdLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 32);
  // Most files end their lines with LF alone: then memchr finds each end.
  const bool anyCR = text.find('\r') != std::string_view::npos;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    if (anyCR) {
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    } else {
      const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
      end = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
    }
    lines.push_back(text.substr(start, end - start));
    const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

void SplitSmdFields(std::string_view line, std::vector<std::string_view>& fields, std::deque<std::string>& unescaped) {
  fields.clear();
  unescaped.clear();
  std::size_t at = 0;
  const std::size_t size = line.size();
  while (at < size && ClassOf(line[at]) == kBlank) ++at;
  while (at < size) {
    if (ClassOf(line[at]) == kQuote) {
      ++at;
      fields.push_back(QuotedField(line, at, unescaped));
    } else {
      const std::size_t start = at;
      while (at < size && (ClassOf(line[at]) == kOther || ClassOf(line[at]) == kQuote)) ++at;
      fields.push_back(line.substr(start, at - start));
    }
    while (at < size && ClassOf(line[at]) == kBlank) ++at;
    if (at < size && ClassOf(line[at]) == kComma) {
      ++at;
      while (at < size && ClassOf(line[at]) == kBlank) ++at;
      if (at == size) fields.emplace_back();
    }
  }
}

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

// --- SmdPlainLine

bool SmdPlainLine::EndsField(const char* at) const { return at == end_ || ClassOf(*at) == kBlank; }

bool SmdPlainLine::Integer(std::int32_t& value) {
  const char* at = SkipBlanks(at_, end_);
  const bool negative = *at == '-';
  if (*at == '+' || *at == '-') ++at;
  std::uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  // Eight digits always fit 32 bits; longer ones are left to the general reader's range check.
  const int digits = LeadingDigits(chunk);
  if (digits == 0 || !EndsField(at + digits)) return false;
  const auto magnitude = static_cast<std::int32_t>(DigitsValue(chunk, digits));
  value = negative ? -magnitude : magnitude;
  at_ = at + digits;
  return true;
}

bool SmdPlainLine::Real(float& value) { return Reals({&value, 1}); }

// The cursor stays in a register through the fields of a line.
bool SmdPlainLine::Reals(std::span<float> values) {
  const char* at = at_;
  for (float& value : values) {
    at = SkipBlanks(at, end_);
    const char* matched = ReadShortReal(at, value);
    if (matched == nullptr) matched = ReadAnyReal(at, end_, value);
    if (matched == nullptr || !EndsField(matched)) return false;
    at = matched;
  }
  at_ = at;
  return true;
}

bool SmdPlainLine::Skip() {
  at_ = SkipBlanks(at_, end_);
  const char* const start = at_;
  while (at_ < end_ && ClassOf(*at_) == kOther) ++at_;
  return at_ != start && EndsField(at_);
}

bool SmdPlainLine::AtEnd() {
  at_ = SkipBlanks(at_, end_);
  return at_ == end_;
}

// --- SmdLines

SmdLines::SmdLines(std::unique_ptr<char[]> text, std::size_t size, std::string sourceName)
    : text_(std::move(text)), size_(size), sourceName_(std::move(sourceName)) {
  std::fill_n(text_.get() + size_, kPadding, '\0');
  lines_ = SplitSmdLines(std::string_view(text_.get(), size_));
}

SmdLines::SmdLines(std::string_view text, std::string sourceName)
    : SmdLines(CopyWithRoom(text), text.size(), std::move(sourceName)) {}

std::unique_ptr<char[]> SmdLines::CopyWithRoom(std::string_view text) {
  auto copy = std::make_unique_for_overwrite<char[]>(text.size() + kPadding);
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

// Straight into the buffer, without zeroing it first, when the stream can tell its size; in
// chunks otherwise.
SmdLines SmdLines::Read(std::istream& stream, std::string sourceName) {
  const std::istream::pos_type start = stream.tellg();
  if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (end != std::istream::pos_type(-1) && end >= start) {
      const auto size = static_cast<std::size_t>(end - start);
      auto text = std::make_unique_for_overwrite<char[]>(size + kPadding);
      stream.read(text.get(), static_cast<std::streamsize>(size));
      return SmdLines(std::move(text), static_cast<std::size_t>(stream.gcount()), std::move(sourceName));
    }
  }
  stream.clear();
  std::string text;
  char buffer[1 << 16];
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) text.append(buffer, static_cast<std::size_t>(stream.gcount()));
  return SmdLines(std::string_view(text), std::move(sourceName));
}

SmdPlainLine SmdLines::Plain(int index) const {
  const std::string_view line = (*this)[index];
  return SmdPlainLine(line, text_.get() + size_ + kPadding);
}

std::string_view SmdLines::operator[](int index) const {
  if (index < 0 || index >= Count()) [[unlikely]]
    ThrowBeyond(index);
  return lines_[static_cast<std::size_t>(index)];
}

// Out of line, so that the bounds check costs the hot accessor no stack frame.
void SmdLines::ThrowBeyond(int index) const { throw EListError(index, Place(index)); }

std::string SmdLines::Place(int index) const { return sourceName_ + ", line " + std::to_string(index + 1); }

// --- SmdFields

void SmdFields::Read(int index) {
  index_ = index;
  SplitSmdFields(lines_[index], fields_, unescaped_);
}

std::string_view SmdFields::Text(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index, Place());
  return fields_[static_cast<std::size_t>(index)];
}

std::int32_t SmdFields::Integer(int index) const {
  std::int32_t value = 0;
  if (!ParseSmdInteger(Text(index), value)) throw EConvertError(std::string(Text(index)), Place());
  return value;
}
