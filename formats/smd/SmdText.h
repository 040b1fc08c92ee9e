#pragma once
// The text layer of the SMD format: lines, fields and numbers, with no knowledge of sections.
//
// Every accessor is bounded: a line or field beyond the end throws EListError with the index
// asked for, and the place (file name and 1-based line number) beside the text.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text cut into lines at CR, LF or CR LF; a NUL ends the text. The views point into text,
// which must outlive the list.
std::vector<std::string_view> SplitSmdLines(std::string_view text);

// Fields of a node, bone or vertex line: blanks are codes 1 to 32; a field opening with a double
// quote runs to the closing one (two quotes stand for one; unterminated runs to the end of the
// line); other fields end at a blank or comma; one comma after a field (with blanks around it)
// separates, and a comma at the very end adds an empty field. The views point into line, or into
// unescaped for quoted fields with doubled quotes; both containers are cleared first and reused.
void SplitSmdFields(std::string_view line, std::vector<std::string_view>& fields, std::deque<std::string>& unescaped);

// A decimal integer (optional sign) that fits 32 bits, or nullopt-like false.
bool ParseSmdInteger(std::string_view text, std::int32_t& value);
// An optional sign, digits with at most one point or comma, an optional exponent, trailing
// spaces; computed in extended precision and rounded to float. Anything else reads as 0.
float ParseSmdReal(std::string_view text);

// The fields of a plain line read in order without splitting it first: the lines of numbers that
// make up nearly all of a model. A plain field is a run of characters other than blanks, commas
// and quotes. Each reader returns false when the next field is not plain or not of its kind (an
// integer of nine digits or more counts as not plain); the caller then reads the whole line
// through SmdFields, which gives the same values wherever these succeed.
class SmdPlainLine {
 public:
  // A decimal integer field of at most eight digits.
  bool Integer(std::int32_t& value);
  // A real field; only a point is a decimal point here, a comma would split the field.
  bool Real(float& value);
  // As many real fields as values holds.
  bool Reals(std::span<float> values);
  // Skips a plain field; false when none is there.
  bool Skip();
  // No field is left, or only blanks.
  bool AtEnd();

 private:
  friend class SmdLines;
  // line lies in a text readable up to limit, and the byte after it, when before limit, ends it.
  SmdPlainLine(std::string_view line, const char* limit)
      : at_(line.data()), end_(line.data() + line.size()), limit_(limit) {}
  bool EndsField(const char* at) const;

  const char* at_;
  const char* end_;
  const char* limit_;
};

// The lines of one file with the place of each for error messages.
class SmdLines {
 public:
  SmdLines(std::string_view text, std::string sourceName);
  // The stream read whole from its current position.
  static SmdLines Read(std::istream& stream, std::string sourceName);

  int Count() const { return static_cast<int>(lines_.size()); }
  // Line index; EListError beyond the end.
  std::string_view operator[](int index) const;
  // Line index to be read as plain fields; EListError beyond the end.
  SmdPlainLine Plain(int index) const;
  // "NAME, line N" with N counted from 1.
  std::string Place(int index) const;
  const std::string& SourceName() const { return sourceName_; }

 private:
  // Zero bytes after the text, so that plain lines may read sixteen bytes at a time up to their
  // last field; lines end at the first NUL, so they add none.
  static constexpr std::size_t kPadding = 16;

  // text holds size bytes and room for the padding after them.
  SmdLines(std::unique_ptr<char[]> text, std::size_t size, std::string sourceName);
  static std::unique_ptr<char[]> CopyWithRoom(std::string_view text);
  [[noreturn, gnu::noinline]] void ThrowBeyond(int index) const;

  std::unique_ptr<char[]> text_;
  std::size_t size_;
  std::string sourceName_;
  std::vector<std::string_view> lines_;
};

// The fields of one line at a time, read with the line's place in every error. Reused from line
// to line so that splitting allocates nothing once warmed up.
class SmdFields {
 public:
  explicit SmdFields(const SmdLines& lines) : lines_(lines) {}
  // Splits line index; EListError beyond the last line.
  void Read(int index);
  int Count() const { return static_cast<int>(fields_.size()); }
  // Field index as text; EListError beyond the end.
  std::string_view Text(int index) const;
  // EConvertError when the field is not a decimal integer.
  std::int32_t Integer(int index) const;
  float Real(int index) const { return ParseSmdReal(Text(index)); }
  std::string Place() const { return lines_.Place(index_); }

 private:
  const SmdLines& lines_;
  int index_ = 0;
  std::vector<std::string_view> fields_;
  std::deque<std::string> unescaped_;
};
