/*
 * Holds SMD text as one buffer, owned or borrowed, with a cursor at the current line's start; the
 * text ends at its first NUL. Line and Plain give the line at the cursor, as a view or as a
 * plain-field reader, and Next steps past its line break, counting CR LF as one. Errors name their
 * place by counting line breaks from the start up to a mark. SmdFields splits the cursor's line
 * into fields, copying only quoted fields that hold doubled quotes, and reads those fields by
 * index.
 */
#include "formats/smd/SmdText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <optional>

#include "formats/smd/SmdByteClasses.h"
#include "formats/smd/SmdNumbers.h"
#include "mesh/MeshErrors.h"

namespace {

// A quoted field starting after the opening quote; at ends after the closing quote. Only a field
// with doubled quotes needs a copy.
std::string_view QuotedField(std::string_view line, std::size_t& at, std::deque<std::string>& unescaped) {
  const std::size_t start = at;
  while (at < line.size() && line[at] != '"') ++at;
  // Without a doubled quote straight after the first closing quote, the field is the bytes up to
  // that quote, or up to the line's end when the quote is never closed.
  if (at + 1 >= line.size() || line[at + 1] != '"') {
    const std::string_view field = line.substr(start, at - start);
    if (at < line.size()) ++at;
    return field;
  }
  // The deque keeps each copied string in place as later ones are added, so the views to it in
  // fields stay valid until the next split clears it.
  std::string& field = unescaped.emplace_back(line.substr(start, at - start));
  while (at < line.size()) {
    // From the first quote on, a doubled quote adds one quote and a single quote closes the field:
    // "a""b" gives a"b.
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

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// --- SmdText

SmdText::SmdText(std::string_view text, std::string sourceName)
    : begin_(text.data()), sourceName_(std::move(sourceName)) {
  const void* nul = std::memchr(text.data(), '\0', text.size());
  // A NUL inside the text ends it just as the padding's NUL does.
  end_ = nul != nullptr ? static_cast<const char*>(nul) : text.data() + text.size();
  at_ = begin_;
}

SmdText::SmdText(std::unique_ptr<char[]> text, std::size_t size, std::string sourceName)
    : SmdText(std::string_view(text.get(), size), std::move(sourceName)) {
  owned_ = std::move(text);
}

namespace {

// How many bytes the stream holds from its current position, when it can tell.
std::optional<std::size_t> BytesAhead(std::istream& stream) {
  const std::istream::pos_type start = stream.tellg();
  if (start == std::istream::pos_type(-1) || !stream.seekg(0, std::ios::end)) return std::nullopt;
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(start);
  if (end == std::istream::pos_type(-1) || end < start || !stream) return std::nullopt;
  return static_cast<std::size_t>(end - start);
}

}  // namespace

// Straight into the buffer when the stream can tell its size; in chunks otherwise.
SmdText SmdText::Read(std::istream& stream, std::string sourceName) {
  std::unique_ptr<char[]> text;
  std::size_t size = 0;
  if (const std::optional<std::size_t> ahead = BytesAhead(stream)) {
    text = std::make_unique_for_overwrite<char[]>(*ahead + kPadding);
    stream.read(text.get(), static_cast<std::streamsize>(*ahead));
    // The size is what was actually read, which may be less than the stream reported.
    size = static_cast<std::size_t>(stream.gcount());
  } else {
    // A stream that cannot seek may be left failed by the attempt in BytesAhead, so its state is
    // cleared before it is read to the end.
    stream.clear();
    std::string chunks;
    char buffer[1 << 16];
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0)
      chunks.append(buffer, static_cast<std::size_t>(stream.gcount()));
    size = chunks.size();
    text = std::make_unique_for_overwrite<char[]>(size + kPadding);
    std::copy(chunks.begin(), chunks.end(), text.get());
  }
  // The NUL padding ends the text and gives the short readers bytes they may read past its end.
  std::fill_n(text.get() + size, kPadding, '\0');
  return SmdText(std::move(text), size, std::move(sourceName));
}

std::string_view SmdText::Line() const {
  if (AtEnd()) [[unlikely]]
    ThrowPastEnd();
  return std::string_view(at_, static_cast<std::size_t>(SmdLineEnd(at_) - at_));
}

SmdPlainLine SmdText::Plain() const {
  if (AtEnd()) [[unlikely]]
    ThrowPastEnd();
  return SmdPlainLine(at_, end_);
}

void SmdText::Next() { MovePast(SmdLineEnd(at_)); }

void SmdText::MovePast(const char* lineEnd) {
  // The NUL at end_ ends the last line, and nothing lies after it to step onto.
  if (lineEnd >= end_) {
    at_ = end_;
    return;
  }
  at_ = lineEnd + (lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1);
}

int SmdText::LineIndexAt(const char* mark) const {
  int index = 0;
  for (const char* at = begin_; at < mark; ++at)
    if (*at == '\n' || (*at == '\r' && at[1] != '\n')) ++index;
  return index;
}

std::string SmdText::PlaceAt(const char* mark) const {
  return sourceName_ + ", line " + std::to_string(LineIndexAt(mark) + 1);
}

void SmdText::ThrowPastEnd() const { throw EListError(LineIndex(), Place()); }

// Every match holds the word's middle letter, which is rare in the numbers that fill a model, so
// the text is searched for that letter rather than cut into lines.
bool SmdText::HasLineIgnoringCase(std::string_view word) const {
  const std::size_t middle = word.size() / 2;
  const auto matchesAt = [&](const char* letter) {
    const char* start = letter - middle;
    const char* finish = start + word.size();
    if (start < begin_ || finish > end_) return false;
    // A match must be a whole line, bounded by line breaks or the text's ends, so a line with
    // blanks around the word does not match.
    if ((start > begin_ && !IsLineBreak(start[-1])) || (finish < end_ && !IsLineBreak(*finish))) return false;
    return SameTextIgnoringCase(word, std::string_view(start, word.size()));
  };
  // The middle letter is searched as the word holds it and in upper case, since case is ignored.
  for (const char letter : {word[middle], static_cast<char>(std::toupper(static_cast<unsigned char>(word[middle])))}) {
    for (const char* at = begin_; at < end_; ++at) {
      at = static_cast<const char*>(std::memchr(at, letter, static_cast<std::size_t>(end_ - at)));
      if (at == nullptr) break;
      if (matchesAt(at)) return true;
    }
  }
  return false;
}

// --- fields

void SplitSmdFields(std::string_view line, std::vector<std::string_view>& fields, std::deque<std::string>& unescaped) {
  fields.clear();
  unescaped.clear();
  std::size_t at = 0;
  const std::size_t size = line.size();
  while (at < size && SmdByteClassOf(line[at]) == kSmdBlank) ++at;
  while (at < size) {
    if (SmdByteClassOf(line[at]) == kSmdQuote) {
      ++at;
      fields.push_back(QuotedField(line, at, unescaped));
    } else {
      const std::size_t start = at;
      while (at < size && (SmdByteClassOf(line[at]) == kSmdOther || SmdByteClassOf(line[at]) == kSmdQuote)) ++at;
      fields.push_back(line.substr(start, at - start));
    }
    while (at < size && SmdByteClassOf(line[at]) == kSmdBlank) ++at;
    // A comma right after another leaves a zero-length plain field on the next pass: "1,,2" gives
    // "1", "" and "2".
    if (at < size && SmdByteClassOf(line[at]) == kSmdComma) {
      ++at;
      // Only a comma that ends the line opens a field there; blanks after it do not.
      if (at == size) fields.emplace_back();
      while (at < size && SmdByteClassOf(line[at]) == kSmdBlank) ++at;
    }
  }
}

void SmdFields::Read() {
  // The line's start is kept so that errors from its fields name its line.
  line_ = text_.Mark();
  SplitSmdFields(text_.Line(), fields_, unescaped_);
}

std::string_view SmdFields::Text(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index, Place());
  return fields_[static_cast<std::size_t>(index)];
}

std::int32_t SmdFields::Integer(int index) const {
  std::int32_t value = 0;
  // The field's text goes into the error; a plus sign before a minus sign, or a value beyond 32
  // bits, fails as well.
  if (!ParseSmdInteger(Text(index), value)) throw EConvertError(std::string(Text(index)), Place());
  return value;
}

// A field outside the real grammar reads as 0 here rather than throwing.
float SmdFields::Real(int index) const { return ParseSmdReal(Text(index)); }
