#include "formats/smd/SmdText.h"

#include <charconv>
#include <cfloat>
#include <cmath>

#include "mesh/MeshErrors.h"

namespace {

bool IsBlank(char c) { return c >= 1 && c <= 32; }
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

}  // namespace

std::vector<std::string_view> SplitSmdLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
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
  while (at < line.size() && IsBlank(line[at])) ++at;
  while (at < line.size()) {
    if (line[at] == '"') {
      ++at;
      fields.push_back(QuotedField(line, at, unescaped));
    } else {
      const std::size_t start = at;
      while (at < line.size() && !IsBlank(line[at]) && line[at] != ',') ++at;
      fields.push_back(line.substr(start, at - start));
    }
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at < line.size() && line[at] == ',') {
      ++at;
      while (at < line.size() && IsBlank(line[at])) ++at;
      if (at == line.size()) fields.emplace_back();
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

// Parsed straight to float, which rounds correctly; the extended-precision detour can only
// differ for decimals within 2^-64 of the midpoint between two floats.
float ParseSmdReal(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  thread_local std::string normal;
  normal.clear();
  if (!NormalReal(text, normal)) return 0;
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
