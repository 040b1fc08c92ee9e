// Decoding a chunk's own data by its id. Arrays are sized by their count only after the count is
// checked against the bytes the chunk holds, and copied in one block.
#include <memory>

#include "formats/3ds/ByteReader.h"
#include "formats/3ds/ChunkTree3DS.h"

namespace {

using Payload = std::unique_ptr<TPayload3DS>;

template <typename T>
Payload Make(T&& value) {
  return std::make_unique<TPayload3DS>(std::forward<T>(value));
}

template <typename T>
std::vector<T> CountedArray(ByteReader& data) {
  const std::uint16_t count = data.U16();
  return data.Array<T>(count);
}

template <std::size_t N>
std::array<float, N> Floats(ByteReader& data) {
  std::array<float, N> values;
  for (float& value : values) value = data.F32();
  return values;
}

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

TObjMat3DS MaterialGroup(ByteReader& data) {
  TObjMat3DS group;
  group.name = data.CString();
  group.faces = CountedArray<std::uint16_t>(data);
  return group;
}

TSmoothGroups3DS SmoothGroups(ByteReader& data, std::uint32_t chunkLength) {
  const std::size_t count = chunkLength < 6 ? 0 : (chunkLength - 6) / 4;
  return {static_cast<std::uint16_t>(count), data.Array<std::uint32_t>(count)};
}

TBoxMap3DS BoxMap(ByteReader& data) {
  TBoxMap3DS names;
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

TColor24_3DS Color24(ByteReader& data) {
  const std::uint8_t r = data.U8(), g = data.U8();
  return {r, g, data.U8()};
}

Payload RawBytes(ByteReader& data, std::uint32_t chunkLength) {
  return Make(data.Array<std::uint8_t>(chunkLength < 6 ? 0 : chunkLength - 6));
}

bool CarriesNothing(std::uint16_t id) {
  // clang-format off
  switch (id) {
    case 0x1200: case 0x2100: case 0x3000: case 0x3D3D: case 0x3DAA: case 0x4100: case 0x4D4D:
    case 0x8000: case 0x8009: case 0x80F0: case 0xA010: case 0xA020: case 0xA030: case 0xA040:
    case 0xA041: case 0xA042: case 0xA050: case 0xA052: case 0xA053: case 0xA084: case 0xA200:
    case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A: case 0xA33C: case 0xA33D:
    case 0xA33E: case 0xA340: case 0xA342: case 0xA344: case 0xA346: case 0xA348: case 0xA34A:
    case 0xA34C: case 0xAFFF: case 0xB000: case 0xB001: case 0xB002: case 0xB003: case 0xB004:
    case 0xB005: case 0xB006: case 0xB007: case 0xC23D:
      return true;
    default:
      return false;
  }
  // clang-format on
}

}  // namespace

std::unique_ptr<TPayload3DS> DecodePayload(TStream3DS& file, const TChunkNode3DS& node) {
  ByteReader data = ChunkOwnData(file, node);
  // clang-format off
  switch (node.id) {
    case 0x0010: {
      const float r = data.F32(), g = data.F32();
      return Make(TFColor3DS{r, g, data.F32()});
    }
    case 0x0011: case 0x0012: case 0xA360: case 0xA362: case 0xA364: case 0xA366: case 0xA368:
      return Make(Color24(data));
    case 0x0030: case 0xA100: case 0xA252: case 0xB030:
      return Make(data.I16());
    case 0x0031: case 0xA087: case 0xA353: case 0xA354: case 0xA356: case 0xA358: case 0xA35A:
    case 0xA35C:
      return Make(data.F32());
    case 0x4000: case 0x4181: case 0xA000: case 0xA300: case 0xB011:
      return Make(data.CString());
    case 0x4110: return Make(CountedArray<TPoint3DS>(data));
    case 0x4111: return Make(CountedArray<std::uint16_t>(data));
    case 0x4120: return Make(CountedArray<TFace3DS>(data));
    case 0x4130: return Make(MaterialGroup(data));
    case 0x4140: return Make(CountedArray<TTexVert3DS>(data));
    case 0x4150: return Make(SmoothGroups(data, node.length));
    case 0x4160: return Make(Floats<12>(data));
    case 0x4165: return Make(data.U8());
    case 0x4170: return Make(TextureInfo(data));
    case 0x4190: return Make(BoxMap(data));
    case 0xA310: return Make(AutoReflMap(data));
    case 0xA351: return Make(data.U16());
    case 0xB010: return Make(NodeHeader(data));
    case 0x4182: case 0x8001: case 0xA320: case 0xA321: case 0xA322: case 0xA324: case 0xA325:
    case 0xA326: case 0xA328: case 0xA32A: case 0xA32C: case 0xA32E: case 0xA330: case 0xA332:
    case 0xA334: case 0xA336: case 0xA338:
      return RawBytes(data, node.length);
    default:
      if (CarriesNothing(node.id) || node.length < 7) return nullptr;
      return RawBytes(data, node.length);
  }
  // clang-format on
}
