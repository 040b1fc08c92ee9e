#include "formats/smd/SmdText.h"

#include <charconv>
#include <cfloat>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "mesh/MeshErrors.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the digits at text[at...]; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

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

// Text of a real field made fit for from_chars: no plus sign, a point for a comma. Returns false
// when the field does not follow the grammar.
bool NormalReal(std::string_view text, std::string& normal) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') normal += '-';
    ++at;
  }
  std::size_t start = at;
  std::size_t digits = SkipDigits(text, at);
  normal.append(text.substr(start, at - start));
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    normal += '.';
    start = ++at;
    digits += SkipDigits(text, at);
    normal.append(text.substr(start, at - start));
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    start = at++;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (SkipDigits(text, at) == 0) return false;
    normal.append(text.substr(start, at - start));
  }
  return at == text.size();
}

// Beyond float's range: an overflow saturates to infinity, an underflow goes to zero.
float OutOfRange(const std::string& normal) {
  long double value = 0;
  std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(value);
}


// The decimal number of a real field: all its digits as one integer (while 19 fit), the power
// of ten that scales them, and whether every digit fitted.
struct Decimal {
  std::uint64_t significand = 0;
  int digits = 0;
  int scale = 0;
  bool negative = false;
};

// Reads text as a Decimal; false when it does not follow the grammar.
bool ReadDecimal(std::string_view text, Decimal& decimal) {
  const char* at = text.data();
  const char* const end = at + text.size();
  if (at < end && (*at == '+' || *at == '-')) decimal.negative = *at++ == '-';
  const char* const first = at;
  for (; at < end && IsDigit(*at); ++at, ++decimal.digits) decimal.significand = decimal.significand * 10 + static_cast<std::uint64_t>(*at - '0');
  bool anyDigit = at != first;
  if (at < end && (*at == '.' || *at == ',')) {
    const char* const fraction = ++at;
    for (; at < end && IsDigit(*at); ++at, ++decimal.digits) decimal.significand = decimal.significand * 10 + static_cast<std::uint64_t>(*at - '0');
    decimal.scale = -static_cast<int>(at - fraction);
    anyDigit = anyDigit || at != fraction;
  }
  if (!anyDigit) return false;
  if (at < end && (*at == 'e' || *at == 'E')) {
    ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-')) ++at;
    int exponent = 0;
    const char* const start = at;
    for (; at < end && IsDigit(*at); ++at) exponent = std::min(exponent * 10 + (*at - '0'), 100000);
    if (at == start) return false;
    decimal.scale += negative ? -exponent : exponent;
  }
  return at == end;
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


// Rounded correctly to float; the extended-precision detour can only differ for decimals within
// 2^-64 of the midpoint between two floats. Most fields take the fast path: up to 2^53 as the
// digits' integer and a power of ten up to 10^22 are exact doubles, and the product with the
// power (or with its rounded inverse, within two double ulps) rounds to the correct float
// unless it lies next to a float midpoint.
float ParseSmdReal(std::string_view text) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr double kInverses[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                         1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                         1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Decimal decimal;
  if (!ReadDecimal(text, decimal)) return 0;
  if (decimal.digits <= 19 && decimal.significand <= (std::uint64_t{1} << 53) && decimal.scale >= -22 &&
      decimal.scale <= 22) {
    const double significand = static_cast<double>(decimal.significand);
    const bool divide = decimal.scale < 0;
    const double value = divide ? significand * kInverses[-decimal.scale] : significand * kPowers[decimal.scale];
    if (!NearFloatMidpoint(value, divide ? 4 : 0) && std::fabs(value) <= FLT_MAX)
      return static_cast<float>(decimal.negative ? -value : value);
  }
  std::string normal;
  NormalReal(text, normal);
  float value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  return result.ec == std::errc::result_out_of_range ? OutOfRange(normal) : value;
}

// --- SmdLines

SmdLines::SmdLines(std::string text, std::string sourceName)
    : text_(std::move(text)), sourceName_(std::move(sourceName)), lines_(SplitSmdLines(text_)) {}

std::string_view SmdLines::operator[](int index) const {
  if (index < 0 || index >= Count()) throw EListError(index, Place(index));
  return lines_[static_cast<std::size_t>(index)];
}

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
