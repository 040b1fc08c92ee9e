#pragma once
// Writing small 3DS files in memory: the pieces of a chunk's own data, chunks whose length is
// computed from their parts (or given, to make broken files), and the fixture files the tests,
// the sweep, the fuzzer's seeds and the benchmark share.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures3ds {

using Bytes = std::vector<std::uint8_t>;

Bytes U8(std::uint8_t value);
Bytes U16(std::uint16_t value);
Bytes I16(std::int16_t value);
Bytes U32(std::uint32_t value);
Bytes I32(std::int32_t value);
Bytes F32(float value);
Bytes F32s(std::initializer_list<float> values);
// The string and its zero byte.
Bytes Str(const std::string& text);
Bytes Cat(std::initializer_list<Bytes> parts);

// A chunk whose length covers its header and parts (own data, then sub-chunks).
Bytes Chunk(std::uint16_t id, std::initializer_list<Bytes> parts = {});
// A chunk whose header states the given length whatever its parts hold.
Bytes ChunkWithLength(std::uint16_t id, std::uint32_t length, std::initializer_list<Bytes> parts = {});

// A scene file 0x4D4D holding a scene section 0x3D3D with the given children.
Bytes SceneFile(std::initializer_list<Bytes> sectionChildren);
// A named object 0x4000 holding a triangle object 0x4100 with the given children, then further
// object children (flags such as 0x4010).
Bytes MeshObject(const std::string& name, std::initializer_list<Bytes> triangleChildren,
                 std::initializer_list<Bytes> objectChildren = {});
Bytes PointArray(const std::vector<float>& xyz);
// Faces of three corners each (flags 0), then the face list's sub-chunks.
Bytes FaceArray(const std::vector<std::uint16_t>& corners, std::initializer_list<Bytes> children = {});
Bytes SmoothGroups(const std::vector<std::uint32_t>& masks);
Bytes MaterialGroup(const std::string& material, const std::vector<std::uint16_t>& faces);
Bytes TexVerts(const std::vector<float>& uv);
// A material entry 0xAFFF named name holding the given further children.
Bytes MaterialEntry(const std::string& name, std::initializer_list<Bytes> children = {});
// A colour chunk (0xA010, 0xA020, 0xA030) with one 24-bit colour.
Bytes Color24Chunk(std::uint16_t id, std::uint8_t r, std::uint8_t g, std::uint8_t b);
Bytes PercentageChunk(std::uint16_t id, std::int16_t percent);

// The smallest scene with one triangle: 86 bytes, object "A", vertices (0,0,0) (1,0,0) (0,1,0).
Bytes OneTriangleFile();
// A unit cube of 8 vertices and 12 faces, each face's corners counter-clockwise from outside;
// with masks, one smoothing mask per face (none: no smoothing chunk).
Bytes CubeFile(const std::vector<std::uint32_t>& masks = {});
// meshes flat grids, each of (columns + 1) x (rows + 1) vertices and 2 x columns x rows faces (at
// most 65535 of each per mesh), all faces in smoothing group 1, with texture vertices and one
// material group of the file's material "grid".
Bytes GridFile(int meshes, int columns, int rows);
// A file with a bit of everything the reader knows: two meshes (one hidden), texture vertices,
// smoothing, material groups, a box map, materials with colours, percentages and maps, extended
// data and a key-framer section. Small enough to sweep byte by byte.
Bytes EverythingFile();

}  // namespace fixtures3ds
