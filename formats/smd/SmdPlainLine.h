#pragma once
// The fields of a plain line read in order without splitting it first: the lines of numbers that
// make up nearly all of a model. A plain field is a run of bytes other than blanks, commas and
// quotes; blanks are codes 1 to 32 other than LF and CR, and the line ends at LF, CR or NUL.
// Each reader returns false, and leaves the line as it was, when the next field is missing or not
// plain or not of its kind (an integer of nine digits or more counts as not plain); the caller
// then reads the whole line through SmdFields, which gives the same values wherever these succeed.
#include <cstdint>
#include <span>

class SmdPlainLine {
 public:
  // line is where a line starts in a text whose first NUL is at textEnd; sixteen bytes past
  // textEnd must be readable.
  SmdPlainLine(const char* line, const char* textEnd) : at_(line), textEnd_(textEnd) {}

  // A decimal integer field of at most eight digits.
  bool Integer(std::int32_t& value);
  // A real field; only a point is a decimal point here, a comma would split the field.
  bool Real(float& value) { return Reals({&value, 1}); }
  // As many real fields as values holds.
  bool Reals(std::span<float> values);
  // Skips a plain field.
  bool Skip();
  // No field is left, or only blanks.
  bool AtEnd();
  // The LF, CR or NUL that ends the line.
  const char* LineEnd() const;

 private:
  const char* at_;
  const char* textEnd_;
};
