// Building a material record from a material entry 0xAFFF. Sections: colours and percentages;
// maps; the entry's children.
#include "formats/3ds/File3DS.h"

namespace {

using namespace chunk3ds;

TFColor3DS FromBytes(const TColor24_3DS& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }

// Hands the payload of chunk, read as T, to use, then releases it.
template <typename T, typename Use>
void UsePayload(TFile3DS& file, TChunkNode3DS& chunk, Use use) {
  if (const T* value = file.ReadPayloadAs<T>(chunk)) use(*value);
  TFile3DS::ReleasePayload(chunk);
}

// The same for the first chunk with the id in node's subtree; false when there is none.
template <typename T, typename Use>
bool UseSubtreePayload(TFile3DS& file, TChunkNode3DS& node, std::uint16_t id, Use use) {
  TChunkNode3DS* chunk = SearchSubtree(&node, id);
  if (chunk) UsePayload<T>(file, *chunk, use);
  return chunk != nullptr;
}

// ------------------------------------------------------------------------------------------------
// Colours and percentages

// A later hit overrides an earlier one: 24-bit, then float, then the linear 24-bit colour.
void ReadColor(TFile3DS& file, TChunkNode3DS& chunk, TFColor3DS& color) {
  UseSubtreePayload<TColor24_3DS>(file, chunk, kColor24, [&](const TColor24_3DS& c) { color = FromBytes(c); });
  UseSubtreePayload<TFColor3DS>(file, chunk, kColorF, [&](const TFColor3DS& c) { color = c; });
  UseSubtreePayload<TColor24_3DS>(file, chunk, kLinearColor24, [&](const TColor24_3DS& c) { color = FromBytes(c); });
}

float ReadPercentage(TFile3DS& file, TChunkNode3DS& chunk) {
  float value = 0;
  if (!UseSubtreePayload<std::int16_t>(file, chunk, kIntPercentage, [&](std::int16_t v) { value = v / 100.0f; })) {
    UseSubtreePayload<float>(file, chunk, kFloatPercentage, [&](float v) { value = v; });
  }
  return value;
}

// ------------------------------------------------------------------------------------------------
// Maps

void DecodeMapFlags(std::uint16_t flags, TBitmap3DS& map) {
  if (!(flags & 0x0001)) {
    map.tiling = TBitmap3DS::tTile;
  } else {
    map.tiling = (flags & 0x0010) ? TBitmap3DS::tDecal : TBitmap3DS::tBoth;
  }
  map.ignoreAlpha = flags & 0x0100;
  map.filter = (flags & 0x0020) ? TBitmap3DS::ftSummedArea : TBitmap3DS::ftPyramidal;
  map.mirror = flags & 0x0002;
  map.negative = flags & 0x0008;
  if ((flags & 0x00C0) == 0x00C0) {
    map.source = TBitmap3DS::ttAlphaTint;
  } else if (flags & 0x0080) {
    map.source = TBitmap3DS::ttTint;
  } else if (flags & 0x0200) {
    map.source = TBitmap3DS::ttRGBTint;
  } else {
    map.source = (flags & 0x0040) ? TBitmap3DS::ttAlphaSource : TBitmap3DS::ttNone;
  }
}

float* MapFloat(TBitmap3DS& map, std::uint16_t id) {
  switch (id) {
    case 0xA353: return &map.blur;
    case 0xA354: return &map.uScale;
    case 0xA356: return &map.vScale;
    case 0xA358: return &map.uOffset;
    case 0xA35A: return &map.vOffset;
    case 0xA35C: return &map.rotation;
    default: return nullptr;
  }
}

TFColor3DS* MapTint(TBitmap3DS& map, std::uint16_t id) {
  switch (id) {
    case 0xA360: return &map.tint1;
    case 0xA362: return &map.tint2;
    case 0xA364: return &map.redTint;
    case 0xA366: return &map.greenTint;
    case 0xA368: return &map.blueTint;
    default: return nullptr;
  }
}

void ReadMapChild(TFile3DS& file, TChunkNode3DS& child, TBitmap3DS& map) {
  TPayload3DS* payload = file.ReadPayload(child);
  if (!payload) return;
  if (child.id == kIntPercentage) {
    if (auto* v = std::get_if<std::int16_t>(payload)) map.percent = *v / 100.0f;
  } else if (child.id == kFloatPercentage) {
    if (auto* v = std::get_if<float>(payload)) map.percent = *v;
  } else if (child.id == kMatMapName) {
    if (auto* v = std::get_if<std::string>(payload)) map.name = *v;
  } else if (child.id == 0xA351) {
    if (auto* v = std::get_if<std::uint16_t>(payload)) DecodeMapFlags(*v, map);
  } else if (float* target = MapFloat(map, child.id)) {
    if (auto* v = std::get_if<float>(payload)) *target = *v;
  } else if (TFColor3DS* tint = MapTint(map, child.id)) {
    if (auto* v = std::get_if<TColor24_3DS>(payload)) *tint = FromBytes(*v);
  }
  TFile3DS::ReleasePayload(child);
}

// Other children of a map chunk are ignored.
bool IsMapChild(std::uint16_t id) {
  return id == kIntPercentage || id == kFloatPercentage || id == kMatMapName || id == 0xA351 || (id >= 0xA353 && id <= 0xA368);
}

void ReadMap(TFile3DS& file, TChunkNode3DS& chunk, TBitmap3DS& map) {
  for (TChunkNode3DS* child = chunk.children; child; child = child->next) {
    if (IsMapChild(child->id)) ReadMapChild(file, *child, map);
  }
}

// ------------------------------------------------------------------------------------------------
// The entry's children

TBitmap3DS* MapOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case 0xA200: return &m.texture.map;
    case 0xA33A: return &m.texture2.map;
    case 0xA210: return &m.opacity.map;
    case 0xA204: return &m.specMap.map;
    case 0xA33C: return &m.shinMap.map;
    case 0xA33D: return &m.illumMap.map;
    case 0xA220: return &m.reflect.map;
    case 0xA33E: return &m.texture.mask;
    case 0xA340: return &m.texture2.mask;
    case 0xA342: return &m.opacity.mask;
    case 0xA344: return &m.bump.mask;
    case 0xA346: return &m.shinMap.mask;
    case 0xA348: return &m.specMap.mask;
    case 0xA34A: return &m.illumMap.mask;
    case 0xA34C: return &m.reflect.mask;
    default: return nullptr;
  }
}

TBitmap3DS* ProceduralOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case 0xA320: return &m.texture.map;
    case 0xA321: return &m.texture2.map;
    case 0xA322: return &m.opacity.map;
    case 0xA324: return &m.bump.map;
    case 0xA325: return &m.specMap.map;
    case 0xA326: return &m.shinMap.map;
    case 0xA328: return &m.illumMap.map;
    case 0xA32A: return &m.texture.mask;
    case 0xA32C: return &m.texture2.mask;
    case 0xA32E: return &m.opacity.mask;
    case 0xA330: return &m.bump.mask;
    case 0xA332: return &m.specMap.mask;
    case 0xA334: return &m.shinMap.mask;
    case 0xA336: return &m.illumMap.mask;
    case 0xA338: return &m.reflect.mask;
    default: return nullptr;
  }
}

float* PercentageOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case 0xA040: return &m.shininess;
    case 0xA041: return &m.shinStrength;
    case 0xA050: return &m.transparency;
    case 0xA052: return &m.transFalloff;
    case 0xA053: return &m.reflectBlur;
    case 0xA084: return &m.selfIllumPct;
    default: return nullptr;
  }
}

TFColor3DS* ColorOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case 0xA010: return &m.ambient;
    case 0xA020: return &m.diffuse;
    case 0xA030: return &m.specular;
    default: return nullptr;
  }
}

bool* FlagOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case 0xA080: return &m.selfIllum;
    case 0xA081: return &m.twoSided;
    case 0xA083: return &m.additive;
    case 0xA088: return &m.faceMap;
    case 0xA08C: return &m.soften;
    case 0xA08E: return &m.useWireAbs;
    case 0xA240: return &m.useFall;
    case 0xA250: return &m.useBlur;
    default: return nullptr;
  }
}

void ReadAutoReflection(TFile3DS& file, TChunkNode3DS& chunk, TRMapSet3DS& reflect) {
  reflect.useAuto = true;
  UsePayload<TAutoReflMap3DS>(file, chunk, [&](const TAutoReflMap3DS& settings) {
    const auto lowFlags = static_cast<std::uint8_t>(settings.flags & 0xFF);
    reflect.firstFrame = (lowFlags & 0x09) != 0;
    reflect.flat = (lowFlags & 0x11) != 0;
    reflect.size = settings.size;
    reflect.nthFrame = settings.frameStep;
  });
}

void ReadBump(TFile3DS& file, TChunkNode3DS& chunk, TMaterial3DS& m) {
  ReadMap(file, chunk, m.bump.map);
  UseSubtreePayload<std::int16_t>(file, chunk, kMatBumpPercent, [&](std::int16_t v) { m.bump.map.percent = v / 100.0f; });
}

// The entry's children that are neither colours, percentages, flags nor maps; false for a chunk a
// material cannot have.
bool ReadOtherMaterialChild(TFile3DS& file, TChunkNode3DS& child, TMaterial3DS& m) {
  switch (child.id) {
    case kMatName: file.TakePayload(child, m.name); break;
    case 0xA085: m.shading = 0; break;
    case 0xA087: file.TakePayload(child, m.wireSize); break;
    case 0xA08A: m.transparency = -m.transparency; break;
    case 0xA100: UsePayload<std::int16_t>(file, child, [&](std::int16_t shading) { m.shading = shading; }); break;
    case 0xA230: ReadBump(file, child, m); break;
    case 0xA310: ReadAutoReflection(file, child, m.reflect); break;
    default: return false;
  }
  return true;
}

bool ReadMaterialChild(TFile3DS& file, TChunkNode3DS& child, TMaterial3DS& m) {
  const std::uint16_t id = child.id;
  if ((id >= 0x8000 && id <= 0x80FF) || id == 0xA042 || id == 0xA082) return true;
  if (TFColor3DS* color = ColorOf(m, id)) {
    ReadColor(file, child, *color);
  } else if (float* percentage = PercentageOf(m, id)) {
    *percentage = ReadPercentage(file, child);
  } else if (bool* flag = FlagOf(m, id)) {
    *flag = true;
  } else if (TBitmap3DS* map = MapOf(m, id)) {
    ReadMap(file, child, *map);
  } else if (TBitmap3DS* procedural = ProceduralOf(m, id)) {
    file.TakePayload(child, procedural->procData);
  } else {
    return ReadOtherMaterialChild(file, child, m);
  }
  return true;
}

}  // namespace

void BuildMaterialRecord(TFile3DS& file, int index, TMaterial3DS& material) {
  const TChunkNode3DS* root = file.Database().root;
  if (!root) throw E3DSError(errors3ds::kNotCreated);
  if (root->id != kM3DMagic && root->id != kCMagic && root->id != kMaterialLibrary) {
    throw E3DSError(errors3ds::kWrongKind, root->position);
  }
  const TNameList3DS& entries = MaterialEntries(file);
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) throw E3DSError(errors3ds::InvalidIndex(index));
  TChunkNode3DS& entry = *entries[static_cast<std::size_t>(index)].chunk;
  if (entry.id != kMatEntry) throw E3DSError(errors3ds::kInvalidChunk, entry.position);
  material = TMaterial3DS{};
  for (TChunkNode3DS* child = entry.children; child; child = child->next) {
    if (!ReadMaterialChild(file, *child, material)) throw E3DSError(errors3ds::kInvalidChunk, child->position);
  }
}
