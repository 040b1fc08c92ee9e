/*
 * Builds 3DS byte streams for tests out of small pieces: scalars copied as they lie in memory,
 * zero-terminated strings, and chunks whose 6-byte header (a 16-bit id, then a 32-bit length that
 * counts the header too) is worked out from the joined body. Larger builders nest these. A scene
 * is 4D4D around 3D3D around its section children, and a mesh object is 4000 around a name and a
 * 4100 chunk. ChunkWithLength writes whatever length it is given, whatever the body, so malformed
 * files can be made. The fixed files (one triangle, cube, grid, everything) are put together from
 * these builders.
 */
#include "tests/formats/3ds/Fixtures3DS.h"

#include <cstring>

namespace fixtures3ds {

namespace {

// Gives sizeof(T) bytes in the machine's byte order, for example 2 for a uint16_t and 4 for a
// float.
template <typename T>
Bytes Raw(T value) {
  Bytes bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// Concatenates the parts in order; an empty list gives an empty vector.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) Append(bytes, part);
  return bytes;
}

Bytes Header(std::uint16_t id, std::uint32_t length) { return Cat({U16(id), U32(length)}); }

// The eight corners of the unit cube, bottom (z = 0) first and then the top, each four running
// counter-clockwise seen from +Z.
Bytes Cube() {
  return PointArray({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1});
}
// Twelve triangles, two per cube face, given as 36 indices into those eight corners.
const std::vector<std::uint16_t> kCubeCorners = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

// A flat grid in z = 0 with (columns + 1) x (rows + 1) points and texture coordinates running
// 0..1, and two triangles per cell. All faces sit in one group of material "grid" with smoothing
// mask 1.
Bytes GridMesh(const std::string& name, int columns, int rows) {
  std::vector<float> xyz, uv;
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      xyz.insert(xyz.end(), {float(i), float(j), 0});
      uv.insert(uv.end(), {float(i) / columns, float(j) / rows});
    }
  }
  std::vector<std::uint16_t> corners, faces;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const auto v = static_cast<std::uint16_t>(j * (columns + 1) + i);
      const auto up = static_cast<std::uint16_t>(v + columns + 1);
      // Cell example with columns = 2: for i = 0 and j = 0, v = 0 and up = 3, giving the triangles
      // (0, 1, 4) and (0, 4, 3).
      corners.insert(corners.end(), {v, std::uint16_t(v + 1), std::uint16_t(up + 1), v, std::uint16_t(up + 1), up});
    }
  }
  for (std::size_t f = 0; f < corners.size() / 3; ++f) faces.push_back(static_cast<std::uint16_t>(f));
  const std::vector<std::uint32_t> masks(faces.size(), 1);
  return MeshObject(name, {PointArray(xyz), TexVerts(uv), FaceArray(corners, {MaterialGroup("grid", faces), SmoothGroups(masks)})});
}

}  // namespace

Bytes U8(std::uint8_t value) { return Raw(value); }
Bytes U16(std::uint16_t value) { return Raw(value); }
Bytes I16(std::int16_t value) { return Raw(value); }
Bytes U32(std::uint32_t value) { return Raw(value); }
Bytes I32(std::int32_t value) { return Raw(value); }
Bytes F32(float value) { return Raw(value); }
Bytes F32s(std::initializer_list<float> values) {
  Bytes bytes;
  for (float value : values) Append(bytes, F32(value));
  return bytes;
}
// The zero terminator follows the text, so "" gives one byte and "A" two.
Bytes Str(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}
Bytes Cat(std::initializer_list<Bytes> parts) { return Join(parts); }

// The length is the body plus the 6-byte header, so a chunk with an empty body is 6 bytes long.
Bytes Chunk(std::uint16_t id, std::initializer_list<Bytes> parts) {
  const Bytes body = Join(parts);
  return Cat({Header(id, static_cast<std::uint32_t>(body.size() + 6)), body});
}

Bytes ChunkWithLength(std::uint16_t id, std::uint32_t length, std::initializer_list<Bytes> parts) {
  return Cat({Header(id, length), Join(parts)});
}

Bytes SceneFile(std::initializer_list<Bytes> sectionChildren) {
  Bytes section = Join(sectionChildren);
  return Chunk(0x4D4D, {Chunk(0x3D3D, {section})});
}

// The name comes first, then the 4100 chunk holding triangleChildren, then objectChildren as
// siblings of 4100, such as the Hidden object's 0x4010 chunk.
Bytes MeshObject(const std::string& name, std::initializer_list<Bytes> triangleChildren,
                 std::initializer_list<Bytes> objectChildren) {
  return Chunk(0x4000, {Str(name), Chunk(0x4100, {Join(triangleChildren)}), Join(objectChildren)});
}

// The count is xyz.size() / 3, truncated, and every float given follows it.
Bytes PointArray(const std::vector<float>& xyz) {
  Bytes bytes = U16(static_cast<std::uint16_t>(xyz.size() / 3));
  for (float value : xyz) Append(bytes, F32(value));
  return Chunk(0x4110, {bytes});
}

// Each face is written as three corners plus a flags word of 0. The children, such as material
// groups and smoothing, follow the faces inside the same 4120 chunk.
Bytes FaceArray(const std::vector<std::uint16_t>& corners, std::initializer_list<Bytes> children) {
  Bytes bytes = U16(static_cast<std::uint16_t>(corners.size() / 3));
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    for (std::uint16_t value : {corners[i], corners[i + 1], corners[i + 2], std::uint16_t(0)}) Append(bytes, U16(value));
  }
  return Chunk(0x4120, {bytes, Join(children)});
}

// Writes only the 32-bit masks, with no count before them.
Bytes SmoothGroups(const std::vector<std::uint32_t>& masks) {
  Bytes bytes;
  for (std::uint32_t mask : masks) Append(bytes, U32(mask));
  return Chunk(0x4150, {bytes});
}

// The material name comes first, then the number of faces and their indices.
Bytes MaterialGroup(const std::string& material, const std::vector<std::uint16_t>& faces) {
  Bytes bytes = Cat({Str(material), U16(static_cast<std::uint16_t>(faces.size()))});
  for (std::uint16_t face : faces) Append(bytes, U16(face));
  return Chunk(0x4130, {bytes});
}

Bytes TexVerts(const std::vector<float>& uv) {
  Bytes bytes = U16(static_cast<std::uint16_t>(uv.size() / 2));
  for (float value : uv) Append(bytes, F32(value));
  return Chunk(0x4140, {bytes});
}

// The 0xA000 name chunk comes first within the 0xAFFF entry, then any property chunks.
Bytes MaterialEntry(const std::string& name, std::initializer_list<Bytes> children) {
  return Chunk(0xAFFF, {Chunk(0xA000, {Str(name)}), Join(children)});
}

Bytes Color24Chunk(std::uint16_t id, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Chunk(id, {Chunk(0x0011, {U8(r), U8(g), U8(b)})});
}

Bytes PercentageChunk(std::uint16_t id, std::int16_t percent) { return Chunk(id, {Chunk(0x0030, {I16(percent)})}); }

Bytes OneTriangleFile() {
  return SceneFile({MeshObject("A", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0}), FaceArray({0, 1, 2})})});
}

// With no masks the cube has no 0x4150 chunk at all, rather than an empty one.
Bytes CubeFile(const std::vector<std::uint32_t>& masks) {
  if (masks.empty()) return SceneFile({MeshObject("Cube", {Cube(), FaceArray(kCubeCorners)})});
  return SceneFile({MeshObject("Cube", {Cube(), FaceArray(kCubeCorners, {SmoothGroups(masks)})})});
}

// The section starts with one material, "grid", whose diffuse colour is 200, 200, 200. The meshes
// Grid0, Grid1 and so on follow, and their groups all use it.
Bytes GridFile(int meshes, int columns, int rows) {
  Bytes section = MaterialEntry("grid", {Color24Chunk(0xA020, 200, 200, 200)});
  for (int m = 0; m < meshes; ++m) Append(section, GridMesh("Grid" + std::to_string(m), columns, rows));
  return Chunk(0x4D4D, {Chunk(0x3D3D, {section})});
}

// Holds one example of many chunk kinds. Ambient is given as both a 0x0011 and a 0x0012 colour,
// diffuse as floats, and percentages as an integer and a float. There are also a texture and a
// bump map, a mesh matrix, a hidden object, key-framer nodes and extended data.
Bytes EverythingFile() {
  const Bytes red = MaterialEntry(
      "Red", {Chunk(0xA010, {Chunk(0x0011, {U8(255), U8(0), U8(0)}), Chunk(0x0012, {U8(128), U8(0), U8(0)})}),
              Chunk(0xA020, {Chunk(0x0010, {F32s({1, 0, 0})})}), Color24Chunk(0xA030, 255, 255, 255),
              PercentageChunk(0xA040, 45), Chunk(0xA041, {Chunk(0x0031, {F32(0.3f)})}), Chunk(0xA081),
              Chunk(0xA100, {I16(3)}),
              Chunk(0xA200, {Chunk(0x0030, {I16(100)}), Chunk(0xA300, {Str("red.jpg")}), Chunk(0xA351, {U16(0x0011)}),
                             Chunk(0xA354, {F32(2)}), Chunk(0xA360, {U8(255), U8(0), U8(0)})}),
              Chunk(0xA230, {Chunk(0xA300, {Str("bump.jpg")}), Chunk(0xA252, {I16(50)})})});
  const Bytes blue = MaterialEntry("Blue", {Color24Chunk(0xA020, 0, 0, 255), Chunk(0xA087, {F32(2)})});
  // The second group is named "blue" in lower case while the material is "Blue". The smoothing
  // masks give each pair of faces its own bit.
  const Bytes box = MeshObject(
      "Box",
      {Cube(), Chunk(0x4111, {U16(2), U16(1), U16(2)}), TexVerts({0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1}),
       Chunk(0x4160, {F32s({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7})}), Chunk(0x4165, {U8(3)}),
       FaceArray(kCubeCorners, {MaterialGroup("Red", {0, 1, 2, 3, 4, 5}), MaterialGroup("blue", {6, 7, 8, 9, 10, 11}),
                                SmoothGroups({1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 32, 32})})});
  const Bytes hidden = MeshObject("Hidden", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0}), FaceArray({0, 1, 2})}, {Chunk(0x4010)});
  // The two node chunks name Box and Hidden. Their last header field is -1 for Box and 0 for
  // Hidden, and the Hidden node also carries a 0xB011 chunk holding "copy".
  const Bytes keyFramer = Chunk(0xB000, {Chunk(0xB00A, {U16(5), Str("MAXSCENE"), U32(100)}),
                                         Chunk(0xB002, {Chunk(0xB030, {I16(0)}), Chunk(0xB010, {Str("Box"), U16(0), U16(0), I16(-1)})}),
                                         Chunk(0xB002, {Chunk(0xB030, {I16(1)}), Chunk(0xB010, {Str("Hidden"), U16(0), U16(0), I16(0)}),
                                                        Chunk(0xB011, {Str("copy")})})});
  const Bytes extended = Chunk(0x8001, {Chunk(0x8002, {Str("note")})});
  // The 0x0002 chunk before the 3D3D section and the key-framer after it sit directly under the
  // root.
  return Chunk(0x4D4D, {Chunk(0x0002, {U32(3)}),
                        Chunk(0x3D3D, {Chunk(0x3D3E, {U32(3)}), red, blue, Chunk(0x0100, {F32(1)}), box, hidden, extended}),
                        keyFramer});
}

}  // namespace fixtures3ds
