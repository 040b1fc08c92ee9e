#pragma once
// A corner line of the triangles section: its bone, then position, normal and texture
// coordinates; on a line of 12 fields or more, the first link's bone in field 10 binds the vertex
// instead of field 0. Two readers give it: one over plain fields for the lines of numbers that
// make up nearly all of a model, and one over the split fields for every other line. Wherever the
// plain reader succeeds, the split fields give the same corner.
#include <cstdint>

#include "formats/smd/SmdPlainLine.h"
#include "formats/smd/SmdText.h"
#include "glscene/math/VectorTypes.h"

// The numbers stay as read until the vertex is looked up, by when the stores that wrote them one
// by one have drained and can be read back as vectors.
struct SmdCorner {
  std::int32_t bone = 0;
  float reals[8];
  TAffineVector Position() const { return {reals[0], reals[1], reals[2]}; }
  TAffineVector Normal() const { return {reals[3], reals[4], reals[5]}; }
  TAffineVector TexCoord() const { return {reals[6], reals[7], 0}; }
};

// false when the line is not plain where it matters (the caller then splits it); corner is then
// partly written.
bool ReadPlainSmdCorner(SmdPlainLine& line, SmdCorner& corner);
// From fields read from the line: EListError below 9 fields, EConvertError for a bone that is
// not an integer.
void ReadSmdCornerFields(const SmdFields& fields, SmdCorner& corner);
