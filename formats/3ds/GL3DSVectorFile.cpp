/*
 * Reads a 3DS model from a stream or from bytes the model file already holds; Import loads the
 * chunk tree, turns each mesh record into a mesh object one record at a time, and prefixes a mesh
 * error's place with the source name.
 */
#include "formats/3ds/GL3DSVectorFile.h"

#include "formats/3ds/File3DS.h"
#include "formats/3ds/MeshImport3DS.h"
#include "mesh/MeshModel.h"
#include "mesh/ModelFile.h"

void TGL3DSVectorFile::ReadModel(std::istream& stream) {
  TIStream3DS source(stream);
  Import(source);
}

void TGL3DSVectorFile::ReadModelFile(TModelFile& file) {
  const std::optional<std::string_view> bytes = file.Bytes();
  if (!bytes) return ReadModel(file.Stream());
  TMemoryStream3DS source({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  Import(source);
}

void TGL3DSVectorFile::Import(TStream3DS& source) {
  TFile3DS file;
  try {
    file.Load(source);
    const int count = file.Objects().CountMeshes();
    for (int i = 0; i < count; ++i) {
      // Each record is freed once imported: the file's arrays are never all in memory at once.
      std::unique_ptr<TMesh3DS> mesh = file.Objects().TakeMesh(i);
      if (mesh && !mesh->isHidden && mesh->vertices.size() >= 3) ImportMesh3DS(file, std::move(*mesh), Owner(), NormalsOrientation());
    }
  } catch (EMeshError& error) {
    // E.g. source "a.3ds" with place "Box" gives "a.3ds, Box", and with an empty place just
    // "a.3ds".
    if (!SourceName().empty()) error.SetPlace(error.Place().empty() ? SourceName() : SourceName() + ", " + error.Place());
    throw;
  }
}
