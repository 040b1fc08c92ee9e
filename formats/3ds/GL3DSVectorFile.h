#pragma once
// TGL3DSVectorFile: the model reader for 3D Studio files ("3ds") and project files ("prj").
//
// ReadModel appends one TMeshObject per visible triangle object with at least 3 vertices, in file
// order: positions as stored, per-vertex normals from the faces and their smoothing groups, texture
// coordinates, and one face group per material group. When the model keeps materials (or
// lightmaps, ModelMaterials.h), it is given the file's materials.
//
// Failures: EReadError and E3DSError from the 3DS reader (see File3DS.h); E3DSError also for
// corners and material-group faces outside the mesh's arrays;
// EAssertionFailed for a material group with faces whose non-empty name names no material of the
// file (a group without faces, or with an empty name, uses no material); whatever the model's
// materials throw (a drawn mesh: ETextureError for a missing texture file unless its
// SkipMissingTextures is set, ImageError for one that cannot be decoded). Mesh objects appended before an error stay in
// the model.
#include <istream>

#include "formats/3ds/Stream3DS.h"
#include "mesh/MeshErrors.h"
#include "mesh/VectorFile.h"

// An internal check failed on data the reader was given; the message begins with "Assertion
// failure".
class EAssertionFailed : public EMeshError {
 public:
  using EMeshError::EMeshError;
};

// The stream must be seekable (payloads are read when needed); the file starts at its current
// position. A file held in memory (ModelFile.h) is read in place.
class TGL3DSVectorFile : public TVectorFile {
 public:
  using TVectorFile::TVectorFile;
  void ReadModel(std::istream& stream) override;
  void ReadModelFile(TModelFile& file) override;

 private:
  void Import(TStream3DS& source);
};
