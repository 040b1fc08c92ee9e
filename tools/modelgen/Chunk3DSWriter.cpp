/*
 * Serialises a scene with one object and one material as nested chunks, each a 16-bit id, a 32-bit
 * length, then its payload and children, all little-endian. Every chunk is assembled in its own
 * builder and copied, already finished, into its parent, so each child must be complete before it
 * is added and the tree grows from the leaves up. Colours and percentages go into the material;
 * vertices, texture points, local matrix and faces go into the mesh; the mesh goes into the named
 * object. Build3DSFile nests these under the editor and root chunks and returns the root's bytes.
 */
#include "tools/modelgen/Chunk3DSWriter.h"

#include <cstring>
#include <stdexcept>

namespace {

// A chunk under construction: its id, then its own data and sub-chunks; the length field is
// filled in when the chunk is finished, since it covers everything that follows the id.
class ChunkBuilder {
 public:
  // Six-byte header: the id, then a zero placeholder that Finish overwrites with the chunk's total
  // size.
  explicit ChunkBuilder(std::uint16_t id) {
    Put16(id);
    Put32(0);
  }

  void Put8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  // Low byte first, so 0x4120 is written as 0x20, 0x41.
  void Put16(std::uint16_t value) {
    Put8(static_cast<std::uint8_t>(value & 0xFF));
    Put8(static_cast<std::uint8_t>(value >> 8));
  }
  void Put32(std::uint32_t value) {
    Put16(static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(static_cast<std::uint16_t>(value >> 16));
  }
  // Writes the float's raw bit pattern through Put32, so it also goes out low byte first.
  void PutFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bits);
  }
  // The text ends with a NUL byte, so "Gold" takes five bytes.
  void PutString(const std::string& text) { bytes_.append(text).push_back('\0'); }
  void PutChunk(const ChunkBuilder& child) { bytes_ += child.Finish(); }

  // Works on a copy, so the builder stays usable. The length counts the header too: a name chunk
  // holding "Gold" is 6 + 5 = 11 bytes.
  std::string Finish() const {
    std::string result = bytes_;
    const auto length = static_cast<std::uint32_t>(result.size());
    for (int i = 0; i < 4; ++i) result[2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return result;
  }

 private:
  std::string bytes_;
};

// Guards the 16-bit count fields: 65536 items throw length_error naming what overflowed.
std::uint16_t Count16(std::size_t count, const char* what) {
  if (count > 0xFFFF) throw std::length_error(std::string("a 3DS mesh holds at most 65535 ") + what);
  return static_cast<std::uint16_t>(count);
}

// A colour is a wrapper chunk holding a 24-bit colour sub-chunk, 9 bytes inside and 15 in all.
ChunkBuilder ColourChunk(std::uint16_t id, const std::array<std::uint8_t, 3>& rgb) {
  ChunkBuilder colour(0x0011);  // 24-bit colour
  for (std::uint8_t channel : rgb) colour.Put8(channel);
  ChunkBuilder chunk(id);
  chunk.PutChunk(colour);
  return chunk;
}

ChunkBuilder PercentageChunk(std::uint16_t id, std::uint16_t percent) {
  ChunkBuilder value(0x0030);  // integer percentage
  value.Put16(percent);
  ChunkBuilder chunk(id);
  chunk.PutChunk(value);
  return chunk;
}

ChunkBuilder MaterialChunk(const Material3DSDescription& material) {
  ChunkBuilder chunk(0xAFFF);
  ChunkBuilder name(0xA000);
  name.PutString(material.name);
  chunk.PutChunk(name);
  chunk.PutChunk(ColourChunk(0xA010, material.ambient));
  chunk.PutChunk(ColourChunk(0xA020, material.diffuse));
  chunk.PutChunk(ColourChunk(0xA030, material.specular));
  chunk.PutChunk(PercentageChunk(0xA040, material.shininessPercent));
  chunk.PutChunk(PercentageChunk(0xA041, material.shininessStrengthPercent));
  return chunk;
}

ChunkBuilder FacesChunk(const IndexedMesh& mesh, const std::string& materialName) {
  ChunkBuilder faces(0x4120);
  const std::uint16_t faceCount = Count16(mesh.faces.size(), "faces");
  faces.Put16(faceCount);
  for (const auto& face : mesh.faces) {
    for (std::uint16_t corner : face) faces.Put16(corner);
    // Each face takes eight bytes: three corner indices and a flag word.
    faces.Put16(0x0007);  // all three edges visible
  }
  // A single group lists every face, so the whole mesh uses the one material, referenced by name.
  ChunkBuilder group(0x4130);
  group.PutString(materialName);
  group.Put16(faceCount);
  for (std::uint16_t face = 0; face < faceCount; ++face) group.Put16(face);
  faces.PutChunk(group);
  ChunkBuilder smoothing(0x4150);
  // One mask per face with no count before them, so smoothingGroups must be as long as faces.
  for (std::uint32_t mask : mesh.smoothingGroups) smoothing.Put32(mask);
  faces.PutChunk(smoothing);
  return faces;
}

ChunkBuilder TriangleMeshChunk(const IndexedMesh& mesh, const std::string& materialName) {
  ChunkBuilder trimesh(0x4100);
  ChunkBuilder vertices(0x4110);
  vertices.Put16(Count16(mesh.positions.size(), "vertices"));
  for (const TAffineVector& p : mesh.positions)
    for (std::size_t axis = 0; axis < 3; ++axis) vertices.PutFloat(p[axis]);
  trimesh.PutChunk(vertices);
  ChunkBuilder texCoords(0x4140);
  texCoords.Put16(Count16(mesh.texCoords.size(), "texture vertices"));
  for (const TTexPoint& t : mesh.texCoords) {
    texCoords.PutFloat(t.s);
    texCoords.PutFloat(t.t);
  }
  trimesh.PutChunk(texCoords);
  ChunkBuilder localMatrix(0x4160);  // identity: the positions are already where they belong
  // Four rows of three floats: the first three rows form the identity, and the last row, the
  // translation, is zero.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) localMatrix.PutFloat(row == col ? 1.0f : 0.0f);
  trimesh.PutChunk(localMatrix);
  trimesh.PutChunk(FacesChunk(mesh, materialName));
  return trimesh;
}

}  // namespace

std::string Build3DSFile(const std::string& objectName, const IndexedMesh& mesh, const Material3DSDescription& material) {
  ChunkBuilder version(0x0002);
  version.Put32(3);
  ChunkBuilder meshVersion(0x3D3E);
  meshVersion.Put32(3);
  ChunkBuilder masterScale(0x0100);
  masterScale.PutFloat(1.0f);
  ChunkBuilder object(0x4000);
  object.PutString(objectName);
  // The face group uses material.name, the same name MaterialChunk writes, which ties the mesh to
  // the material.
  object.PutChunk(TriangleMeshChunk(mesh, material.name));

  ChunkBuilder editor(0x3D3D);
  editor.PutChunk(meshVersion);
  editor.PutChunk(MaterialChunk(material));
  editor.PutChunk(masterScale);
  editor.PutChunk(object);
  ChunkBuilder root(0x4D4D);
  root.PutChunk(version);
  root.PutChunk(editor);
  return root.Finish();
}
