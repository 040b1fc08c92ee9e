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

// Reads a quoted field starting after the opening quote; at ends after the closing quote.
std::string QuotedField(std::string_view line, std::size_t& at) {
  std::string field;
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

void SplitSmdFields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  while (at < line.size()) {
    if (line[at] == '"') {
      ++at;
      fields.push_back(QuotedField(line, at));
    } else {
      const std::size_t start = at;
      while (at < line.size() && !IsBlank(line[at]) && line[at] != ',') ++at;
      fields.emplace_back(line.substr(start, at - start));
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

float ParseSmdReal(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string normal;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) normal += text[at++] == '-' ? "-" : "";
  const std::size_t wholeStart = at;
  std::size_t digits = SkipDigits(text, at);
  normal.append(text.substr(wholeStart, at - wholeStart));
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    normal += '.';
    const std::size_t fractionStart = ++at;
    digits += SkipDigits(text, at);
    normal.append(text.substr(fractionStart, at - fractionStart));
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    const std::size_t exponentStart = ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (SkipDigits(text, at) == 0) return 0;
    normal += 'e';
    normal.append(text.substr(exponentStart, at - exponentStart));
  }
  if (at != text.size()) return 0;
  long double value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::result_out_of_range) return 0;
  // Outside float's range the conversion itself would be undefined: saturate to infinity.
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(value);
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

SmdFields::SmdFields(const SmdLines& lines, int index) : lines_(lines), index_(index) {
  SplitSmdFields(lines[index], fields_);
}

const std::string& SmdFields::Text(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index, Place());
  return fields_[static_cast<std::size_t>(index)];
}

std::int32_t SmdFields::Integer(int index) const {
  std::int32_t value = 0;
  if (!ParseSmdInteger(Text(index), value)) throw EConvertError(Text(index), Place());
  return value;
}
