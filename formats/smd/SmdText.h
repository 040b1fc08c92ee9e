#pragma once
// The text layer of the SMD format: lines and fields, with no knowledge of sections.
//
// Lines end at CR, LF or CR LF; a NUL ends the text. Every accessor is bounded: asking for a line
// past the last throws EListError with the line's index, and errors carry the place (file name
// and 1-based line number) beside the text.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/smd/SmdPlainLine.h"

// The lines of one file, read front to back with a cursor on the current line. Line numbers are
// counted only when an error needs one.
class SmdText {
 public:
  // Readable zero bytes the text must be followed by, for readers that take words at a time.
  static constexpr std::size_t kPadding = 16;

  // text is followed by kPadding readable zero bytes and outlives this object.
  SmdText(std::string_view text, std::string sourceName);
  // The stream read whole from its current position into a buffer of this object's own.
  static SmdText Read(std::istream& stream, std::string sourceName);

  // Past the last line.
  bool AtEnd() const { return at_ == end_; }
  // The current line; EListError past the last.
  std::string_view Line() const;
  // Its first byte, or NUL for an empty line or past the last one.
  char FirstByte() const { return AtEnd() ? '\0' : *at_; }
  // The current line read as plain fields; EListError past the last.
  SmdPlainLine Plain() const;
  // On to the next line.
  void Next();
  // On to the line after the one that line, read as plain fields from the current line, ends.
  void NextAfter(SmdPlainLine& line) { MovePast(line.LineEnd()); }
  // On to the line after line, which Line() gave for the current line.
  void NextAfter(std::string_view line) { MovePast(line.data() + line.size()); }

  // Where the current line starts, to name it in an error after the cursor has moved on.
  const char* Mark() const { return at_; }
  // "NAME, line N" for the current line, or for the line starting at mark.
  std::string Place() const { return PlaceAt(at_); }
  std::string PlaceAt(const char* mark) const;
  // The 0-based index of the current line.
  int LineIndex() const { return LineIndexAt(at_); }
  const std::string& SourceName() const { return sourceName_; }
  // Bytes from the current line to the end of the text.
  std::size_t BytesLeft() const { return static_cast<std::size_t>(end_ - at_); }
  // Whether any line equals word in any case.
  bool HasLineIgnoringCase(std::string_view word) const;

 private:
  SmdText(std::unique_ptr<char[]> text, std::size_t size, std::string sourceName);
  void MovePast(const char* lineEnd);
  int LineIndexAt(const char* mark) const;
  [[noreturn, gnu::noinline]] void ThrowPastEnd() const;

  std::unique_ptr<char[]> owned_;
  const char* begin_;
  const char* end_;  // at the first NUL
  const char* at_;
  std::string sourceName_;
};

// Whether a and b differ at most in the case of their ASCII letters.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Fields of a node, bone or vertex line: blanks are codes 1 to 32; a field opening with a double
// quote runs to the closing one (two quotes stand for one; unterminated runs to the end of the
// line); other fields end at a blank or comma; one comma after a field (with blanks around it)
// separates, and a comma that is the line's last character adds an empty field (blanks after a
// comma add none). The views point into line, or into unescaped for quoted fields with doubled
// quotes; both containers are cleared first and reused.
void SplitSmdFields(std::string_view line, std::vector<std::string_view>& fields, std::deque<std::string>& unescaped);

// The fields of the text's current line, read with the line's place in every error. Reused from
// line to line so that splitting allocates nothing once warmed up.
class SmdFields {
 public:
  explicit SmdFields(const SmdText& text) : text_(text) {}
  // Splits the current line; EListError past the last line.
  void Read();
  int Count() const { return static_cast<int>(fields_.size()); }
  // Field index as text; EListError beyond the end.
  std::string_view Text(int index) const;
  // EConvertError when the field is not a decimal integer.
  std::int32_t Integer(int index) const;
  float Real(int index) const;
  std::string Place() const { return text_.PlaceAt(line_); }

 private:
  const SmdText& text_;
  const char* line_ = nullptr;
  std::vector<std::string_view> fields_;
  std::deque<std::string> unescaped_;
};
