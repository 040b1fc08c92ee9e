#include "formats/3ds/GL3DSVectorFile.h"

#include <iterator>
#include <vector>

#include "formats/3ds/File3DS.h"
#include "formats/3ds/MeshImport3DS.h"
#include "mesh/GLBaseMesh.h"

namespace {

// The rest of the stream in one block read when its size is known, else as it comes.
std::vector<std::uint8_t> ReadRest(std::istream& stream) {
  const std::istream::pos_type start = stream.tellg();
  if (start != std::istream::pos_type(-1) && stream.seekg(0, std::ios::end)) {
    const std::streamoff size = stream.tellg() - start;
    stream.seekg(start);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    return bytes;
  }
  stream.clear();
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace

void TGL3DSVectorFile::ReadModel(std::istream& stream) {
  const std::vector<std::uint8_t> bytes = ReadRest(stream);
  TFile3DS file;
  try {
    file.Load(bytes);
    const int count = file.Objects().CountMeshes();
    for (int i = 0; i < count; ++i) {
      TMesh3DS* mesh = file.Objects().MeshAt(i);
      if (mesh && !mesh->isHidden && mesh->vertices.size() >= 3) ImportMesh3DS(file, *mesh, Owner(), NormalsOrientation());
    }
  } catch (EMeshError& error) {
    if (!SourceName().empty()) error.SetPlace(error.Place().empty() ? SourceName() : SourceName() + ", " + error.Place());
    throw;
  }
}
