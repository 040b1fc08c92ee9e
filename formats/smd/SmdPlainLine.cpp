/*
 * Reads a plain line's fields in order through one cursor: each reader skips blanks, reads its
 * field and moves the cursor only once that field is seen to end at a blank or at the line's end,
 * so a failed read leaves the cursor where the caller's split of the whole line starts.
 */
#include "formats/smd/SmdPlainLine.h"

#include "formats/smd/SmdByteClasses.h"
#include "formats/smd/SmdNumbers.h"

namespace {

const char* SkipBlanks(const char* at) {
  while (SmdByteClassOf(*at) == kSmdBlank) ++at;
  return at;
}

bool EndsField(const char* at) {
  // A comma or quote right after a field makes the field not plain.
  const SmdByteClass byteClass = SmdByteClassOf(*at);
  return byteClass == kSmdBlank || byteClass == kSmdLineEnd;
}

}  // namespace

bool SmdPlainLine::Integer(std::int32_t& value) {
  const char* const end = ReadShortSmdInteger(SkipBlanks(at_), value);
  if (end == nullptr || !EndsField(end)) return false;
  at_ = end;
  return true;
}

// The cursor stays in a register through the fields of a line.
bool SmdPlainLine::Reals(std::span<float> values) {
  const char* at = at_;
  for (float& value : values) {
    at = SkipBlanks(at);
    const char* matched = ReadShortSmdReal(at, value);
    // The short reader refuses other shapes and values next to a float midpoint; the general
    // reader then takes the same bytes.
    if (matched == nullptr) matched = ReadSmdReal(at, textEnd_, value);
    if (matched == nullptr || !EndsField(matched)) return false;
    at = matched;
  }
  // Values read before a failure stay written, but the cursor moves only when every field was
  // read.
  at_ = at;
  return true;
}

bool SmdPlainLine::Skip() {
  const char* const start = SkipBlanks(at_);
  const char* at = start;
  while (SmdByteClassOf(*at) == kSmdOther) ++at;
  if (at == start || !EndsField(at)) return false;
  at_ = at;
  return true;
}

bool SmdPlainLine::AtEnd() {
  at_ = SkipBlanks(at_);
  return SmdByteClassOf(*at_) == kSmdLineEnd;
}

const char* SmdPlainLine::LineEnd() const { return SmdLineEnd(at_); }
