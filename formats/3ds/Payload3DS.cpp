// Decoding a chunk's own data by the payload kind of its id's row in the chunk table. Arrays are sized by their count
// only after the count is checked against the bytes the chunk holds, and copied in one block.
#include <memory>

#include "formats/3ds/ByteReader.h"
#include "formats/3ds/ChunkKinds3DS.h"
#include "formats/3ds/ChunkTree3DS.h"

namespace {

using Payload = std::unique_ptr<TPayload3DS>;

// The value is forwarded, so the temporaries the decoders return are moved into the payload.
template <typename T>
Payload Make(T&& value) {
  return std::make_unique<TPayload3DS>(std::forward<T>(value));
}

// The 16-bit count limits these arrays to 65535 elements.
template <typename T>
std::vector<T> CountedArray(ByteReader& data) {
  const std::uint16_t count = data.U16();
  return data.Array<T>(count);
}

// Reads N floats in file order; the mesh matrix uses 12, four rows of three.
template <std::size_t N>
std::array<float, N> Floats(ByteReader& data) {
  std::array<float, N> values;
  for (float& value : values) value = data.F32();
  return values;
}

// Fields are read in file order: map type, tiling, icon position and scale, the map matrix, then
// the planar and cylinder sizes.
TMeshTextureInfo3DS TextureInfo(ByteReader& data) {
  TMeshTextureInfo3DS info;
  info.mapType = data.U16();
  for (float& value : info.tiling) value = data.F32();
  for (float& value : info.iconPosition) value = data.F32();
  info.iconScale = data.F32();
  for (float& value : info.mapMatrix) value = data.F32();
  info.planarWidth = data.F32();
  info.planarHeight = data.F32();
  info.cylinderHeight = data.F32();
  return info;
}

// A zero-terminated name, then a counted list of face indices.
TObjMat3DS MaterialGroup(ByteReader& data) {
  TObjMat3DS group;
  group.name = data.CString();
  group.faces = CountedArray<std::uint16_t>(data);
  return group;
}

TSmoothGroups3DS SmoothGroups(ByteReader& data, std::uint32_t chunkLength) {
  // This chunk has no count field, so the count comes from the length less the 6-byte header at 4
  // bytes per mask: length 46 gives (46 − 6) / 4 = 10 masks. Lengths under 6 give none, and bytes
  // past the last whole mask are ignored.
  const std::size_t count = chunkLength < 6 ? 0 : (chunkLength - 6) / 4;
  return {static_cast<std::uint16_t>(count), data.Array<std::uint32_t>(count)};
}

TBoxMap3DS BoxMap(ByteReader& data) {
  TBoxMap3DS names;
  // Each of the box map's name slots takes one zero-terminated string in turn.
  for (std::string& name : names) name = data.CString();
  return names;
}

TAutoReflMap3DS AutoReflMap(ByteReader& data) {
  TAutoReflMap3DS map;
  map.antiAlias = data.U8();
  map.filterLevel = data.U8();
  map.flags = data.I16();
  map.size = data.I32();
  map.frameStep = data.I32();
  return map;
}

TNodeHeader3DS NodeHeader(ByteReader& data) {
  TNodeHeader3DS header;
  header.name = data.CString();
  header.flags1 = data.U16();
  header.flags2 = data.U16();
  header.parentIndex = data.I16();
  return header;
}

TFColor3DS ColorF(ByteReader& data) {
  // Separate locals fix the reading order as red, green, blue.
  const float r = data.F32(), g = data.F32();
  return {r, g, data.F32()};
}

TColor24_3DS Color24(ByteReader& data) {
  const std::uint8_t r = data.U8(), g = data.U8();
  return {r, g, data.U8()};
}

Payload RawBytes(ByteReader& data, std::uint32_t chunkLength) {
  // Everything after the 6-byte header; a length under 6 gives an empty array.
  return Make(data.Array<std::uint8_t>(chunkLength < 6 ? 0 : chunkLength - 6));
}

// The payload a kind of own data decodes into; the kinds that need the chunk's length come first.
Payload DecodeKind(TPayloadKind3DS kind, ByteReader& data, std::uint32_t chunkLength) {
  using P = TPayloadKind3DS;
  switch (kind) {
    // Needs at least one byte past the header; a 6-byte chunk has no payload at all rather than an
    // empty one.
    case P::kBytesIfAny: return chunkLength < 7 ? nullptr : RawBytes(data, chunkLength);
    case P::kNothing: return nullptr;
    case P::kRawBytes: return RawBytes(data, chunkLength);
    case P::kSmoothGroups: return Make(SmoothGroups(data, chunkLength));
    case P::kColorF: return Make(ColorF(data));
    case P::kColor24: return Make(Color24(data));
    case P::kInt16: return Make(data.I16());
    case P::kUInt16: return Make(data.U16());
    case P::kFloat: return Make(data.F32());
    case P::kUInt8: return Make(data.U8());
    case P::kString: return Make(data.CString());
    case P::kPoints: return Make(CountedArray<TPoint3DS>(data));
    case P::kPointFlags: return Make(CountedArray<std::uint16_t>(data));
    case P::kFaces: return Make(CountedArray<TFace3DS>(data));
    case P::kMaterialGroup: return Make(MaterialGroup(data));
    case P::kTexVerts: return Make(CountedArray<TTexVert3DS>(data));
    case P::kMeshMatrix: return Make(Floats<12>(data));
    case P::kTextureInfo: return Make(TextureInfo(data));
    case P::kBoxMap: return Make(BoxMap(data));
    case P::kAutoReflMap: return Make(AutoReflMap(data));
    case P::kNodeHeader: return Make(NodeHeader(data));
  }
  // A kind value outside the enumerators yields no payload.
  return nullptr;
}

}  // namespace

// The kind comes from the chunk table's row for node.id, and node.length is the whole chunk
// length, header included. A null result means the chunk has no payload.
std::unique_ptr<TPayload3DS> DecodePayload(TStream3DS& file, const TChunkNode3DS& node) {
  ByteReader data = ChunkOwnData(file, node);
  return DecodeKind(ChunkKind3DS(node.id).payload, data, node.length);
}
