#pragma once
// What the reader knows about each 3DS chunk id, one row per id in ChunkKinds3DS.cpp: its name,
// how many bytes of its own data come before its sub-chunks, and how its own data decodes. The
// chunk tree reads the first, DecodePayload the last.
#include <cstdint>

enum class TOwnDataKind3DS : std::uint8_t {
  kFixed,            // bytes bytes; 0: the sub-chunks follow the header at once
  kString,           // one string
  kNodeHeader,       // a string, then 6 bytes
  kKeyFramerHeader,  // a 16-bit value, a string, a 32-bit value
  kFaceList,         // a 16-bit face count n, then 8 x n bytes
  kLeaf,             // the whole rest: the chunk has no sub-chunks
};

struct TOwnData3DS {
  TOwnDataKind3DS kind;
  std::uint8_t bytes;  // for kFixed
};

// How the own data decodes into a TPayload3DS (Chunk3DS.h).
enum class TPayloadKind3DS : std::uint8_t {
  kBytesIfAny,  // the raw bytes when the chunk holds at least one, else no payload
  kNothing,     // no payload
  kRawBytes,    // the raw bytes, maybe none
  kColorF,      // 3 floats
  kColor24,     // 3 bytes
  kInt16,
  kUInt16,
  kFloat,
  kUInt8,
  kString,
  kPoints,         // a count, then (x, y, z) floats
  kPointFlags,     // a count, then 16-bit flags
  kFaces,          // a count, then faces of four 16-bit values
  kMaterialGroup,  // a name, a count, then 16-bit face indices
  kTexVerts,       // a count, then (u, v) floats
  kSmoothGroups,   // 32-bit masks filling the chunk
  kMeshMatrix,     // 12 floats
  kTextureInfo,
  kBoxMap,       // 6 names
  kAutoReflMap,  // automatic reflection-map settings
  kNodeHeader,   // key-framer node header
};

struct TChunkKind3DS {
  std::uint16_t id;
  const char* name;  // as the 3DS toolkit names the chunk: "MDATA", "MAT_TEXMAP"
  TOwnData3DS ownData;
  TPayloadKind3DS payload;
};

// The row of id. An id without one is a leaf named "" whose bytes are kept raw (kBytesIfAny).
const TChunkKind3DS& ChunkKind3DS(std::uint16_t id);
