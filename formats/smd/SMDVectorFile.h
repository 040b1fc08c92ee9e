#pragma once
// The Half-Life SMD reader and writer ("smd").
//
// ReadModel reads the stream whole from its current position; ReadModelFile reads a file held in
// memory in place. A model file (one with a "triangles" line in any case) adds one TSkeletonMeshObject
// with its bones and frames; an animation-only file adds frames to a model already loaded. Errors are EMeshError or its
// EListError / EConvertError kinds, with the file name and 1-based line number as the place;
// what was added before the error stays in the model.
//
// Beyond the format's own checks the reader rejects, naming the line: a node whose parent names
// no bone declared before it, a bone hierarchy deeper than kMaxBoneDepth, a vertex bound to a
// bone the skeleton lacks, and a model whose skeleton section holds no frame. An id declared
// twice is kept; a parent or vertex naming it gets the bone the depth-first search meets first.
#include "mesh/VectorFile.h"

class TSkeletonMeshObject;
class TFGVertexNormalTexIndexList;

class TGLSMDVectorFile : public TVectorFile {
 public:
  using TVectorFile::TVectorFile;

  static constexpr int kMaxBoneDepth = 1024;

  unsigned Capabilities() const override { return dfcRead | dfcWrite; }
  void ReadModel(std::istream& stream) override;
  // Reads a file held in memory in place.
  void ReadModelFile(TModelFile& file) override;
  // Text with "." as the decimal point whatever the locale (SmdWriter.cpp). Writes only what reads
  // back as the same bones, frames and triangles (a model without frames gets one with every bone
  // at rest); throws EMeshError naming the offender before anything is written for a model without
  // mesh objects, a free form, a face group that is not a triangle list, a vertex on a bone the
  // skeleton lacks, a bone id no frame can hold, a frame with more entries than bones, a corner
  // index outside its list, a number that is not finite, a material named "end", or a material or
  // bone name with a line break or NUL.
  void WriteModel(std::ostream& stream) override;
};
