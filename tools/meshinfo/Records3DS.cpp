#include "tools/meshinfo/Records3DS.h"

#include <cstdio>
#include <fstream>

#include "formats/3ds/File3DS.h"
#include "tools/meshinfo/MeshInfo.h"

namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string Color(const TFColor3DS& c) { return "[" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + "]"; }

void WriteMesh(std::ostream& out, const TMesh3DS& mesh) {
  out << "{\"name\": " << JsonString(mesh.name) << ", \"hidden\": " << (mesh.isHidden ? "true" : "false")
      << ", \"vertices\": " << mesh.vertices.size() << ", \"textureVertices\": " << mesh.textureVertices.size()
      << ", \"faces\": " << mesh.faces.size() << ", \"smoothing\": " << (mesh.smoothingMasks.empty() ? "false" : "true")
      << ", \"materialGroups\": [";
  for (std::size_t g = 0; g < mesh.materialGroups.size(); ++g) {
    out << (g > 0 ? ", " : "") << "{\"material\": " << JsonString(mesh.materialGroups[g].name)
        << ", \"faces\": " << mesh.materialGroups[g].faces.size() << "}";
  }
  out << "]}";
}

void WriteMaterial(std::ostream& out, const TMaterial3DS& material) {
  out << "{\"name\": " << JsonString(material.name) << ", \"ambient\": " << Color(material.ambient)
      << ", \"diffuse\": " << Color(material.diffuse) << ", \"specular\": " << Color(material.specular)
      << ", \"shininess\": " << Number(material.shininess) << ", \"shininessStrength\": " << Number(material.shinStrength)
      << ", \"textureMap\": " << JsonString(material.texture.map.name) << "}";
}

}  // namespace

void WriteRecords3DSJson(std::ostream& out, const std::string& fileName) {
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream) throw EFOpenError("File not found: \"" + fileName + "\"", fileName);
  TIStream3DS source(stream);
  TFile3DS file;
  file.Load(source);
  out << "{\"meshes\": [";
  for (int i = 0; i < file.Objects().CountMeshes(); ++i) {
    out << (i > 0 ? ", " : "");
    WriteMesh(out, *file.Objects().MeshAt(i));
  }
  out << "], \"materials\": [";
  for (int i = 0; i < file.Materials().CountMaterials(); ++i) {
    out << (i > 0 ? ", " : "");
    WriteMaterial(out, *file.Materials().MaterialAt(i));
  }
  out << "]}\n";
}
