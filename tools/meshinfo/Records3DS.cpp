/*
 * Reads a 3DS file with the File3DS reader and writes its meshes and materials, in the order the
 * reader indexes them, as one JSON line. Mesh and Material each turn one record into an object,
 * converting every name from Latin-1.
 */
#include "tools/meshinfo/Records3DS.h"

#include <fstream>

#include "formats/3ds/File3DS.h"
#include "tools/meshinfo/MeshInfo.h"

namespace {

// The colour becomes an array [r, g, b].
JsonObject Color(const TFColor3DS& c) { return JsonObject::array({c.r, c.g, c.b}); }

JsonObject Mesh(const TMesh3DS& mesh) {
  JsonObject groups = JsonObject::array();
  for (const TObjMat3DS& group : mesh.materialGroups)
    groups.push_back({{"material", Latin1ToUtf8(group.name)}, {"faces", group.faces.size()}});
  // "smoothing" only tells whether any smoothing masks were read, not what they are.
  return {{"name", Latin1ToUtf8(mesh.name)},
          {"hidden", mesh.isHidden},
          {"vertices", mesh.vertices.size()},
          {"textureVertices", mesh.textureVertices.size()},
          {"faces", mesh.faces.size()},
          {"smoothing", !mesh.smoothingMasks.empty()},
          {"materialGroups", groups}};
}

JsonObject Material(const TMaterial3DS& material) {
  return {{"name", Latin1ToUtf8(material.name)},
          {"ambient", Color(material.ambient)},
          {"diffuse", Color(material.diffuse)},
          {"specular", Color(material.specular)},
          {"shininess", material.shininess},
          {"shininessStrength", material.shinStrength},
          {"textureMap", Latin1ToUtf8(material.texture.map.name)}};
}

}  // namespace

void WriteRecords3DSJson(std::string& out, const std::string& fileName) {
  std::ifstream stream(fileName, std::ios::binary);
  // Opening is checked here, so a missing file raises EFOpenError before the reader sees a failed
  // stream.
  if (!stream) throw EFOpenError("File not found: \"" + fileName + "\"", fileName);
  TIStream3DS source(stream);
  TFile3DS file;
  file.Load(source);
  JsonObject meshes = JsonObject::array();
  for (int i = 0; i < file.Objects().CountMeshes(); ++i) meshes.push_back(Mesh(*file.Objects().MeshAt(i)));
  JsonObject materials = JsonObject::array();
  for (int i = 0; i < file.Materials().CountMaterials(); ++i) materials.push_back(Material(*file.Materials().MaterialAt(i)));
  // Nothing is added to out unless the whole file loaded, because reader errors propagate before
  // this line.
  WriteJsonLine(out, {{"meshes", meshes}, {"materials", materials}});
}
