// Building a material record from a material entry (MAT_ENTRY). Sections: colours and
// percentages; maps; the entry's children.
#include "formats/3ds/File3DS.h"

namespace {

using namespace chunk3ds;

// Scales each byte into 0..1: 255 gives 1.0, 128 about 0.502.
TFColor3DS FromBytes(const TColor24_3DS& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }

// Hands the payload of chunk, read as T, to use, then releases it.
template <typename T, typename Use>
void UsePayload(TFile3DS& file, TChunkNode3DS& chunk, Use use) {
  // When ReadPayloadAs yields no T, use is skipped; the chunk's payload is released in both cases.
  if (const T* value = file.ReadPayloadAs<T>(chunk)) use(*value);
  TFile3DS::ReleasePayload(chunk);
}

// The same for the first chunk with the id in node's subtree; false when there is none.
template <typename T, typename Use>
bool UseSubtreePayload(TFile3DS& file, TChunkNode3DS& node, std::uint16_t id, Use use) {
  TChunkNode3DS* chunk = SearchSubtree(&node, id);
  if (chunk) UsePayload<T>(file, *chunk, use);
  // True only says such a chunk exists, not that its payload could be read.
  return chunk != nullptr;
}

// ------------------------------------------------------------------------------------------------
// Colours and percentages

// A later hit overrides an earlier one: 24-bit, then float, then the linear 24-bit colour.
void ReadColor(TFile3DS& file, TChunkNode3DS& chunk, TFColor3DS& color) {
  // A kind that is absent leaves color as it was, so with none of the three the caller's value
  // stays.
  UseSubtreePayload<TColor24_3DS>(file, chunk, kColor24, [&](const TColor24_3DS& c) { color = FromBytes(c); });
  UseSubtreePayload<TFColor3DS>(file, chunk, kColorF, [&](const TFColor3DS& c) { color = c; });
  UseSubtreePayload<TColor24_3DS>(file, chunk, kLinearColor24, [&](const TColor24_3DS& c) { color = FromBytes(c); });
}

float ReadPercentage(TFile3DS& file, TChunkNode3DS& chunk) {
  float value = 0;
  // The integer form wins: 75 gives 0.75, and the float form is read only when no integer chunk
  // exists, so an integer chunk whose payload cannot be read still blocks it. With neither, the
  // result is 0.
  if (!UseSubtreePayload<std::int16_t>(file, chunk, kIntPercentage, [&](std::int16_t v) { value = v / 100.0f; })) {
    UseSubtreePayload<float>(file, chunk, kFloatPercentage, [&](float v) { value = v; });
  }
  return value;
}

// ------------------------------------------------------------------------------------------------
// Maps

void DecodeMapFlags(std::uint16_t flags, TBitmap3DS& map) {
  // Bit 0x0001 clear gives tTile; when it is set, bit 0x0010 picks tDecal over tBoth. E.g. 0x0000
  // gives tTile, 0x0001 tBoth, 0x0011 tDecal.
  if (!(flags & 0x0001)) {
    map.tiling = TBitmap3DS::tTile;
  } else {
    map.tiling = (flags & 0x0010) ? TBitmap3DS::tDecal : TBitmap3DS::tBoth;
  }
  map.ignoreAlpha = flags & 0x0100;
  map.filter = (flags & 0x0020) ? TBitmap3DS::ftSummedArea : TBitmap3DS::ftPyramidal;
  map.mirror = flags & 0x0002;
  map.negative = flags & 0x0008;
  // Both 0x0040 and 0x0080 are tested first, since 0x0080 alone means ttTint; 0x0200 counts only
  // without 0x0080. E.g. 0x00C0 gives ttAlphaTint, 0x0280 ttTint, 0x0240 ttRGBTint, 0x0040
  // ttAlphaSource.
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

// Null for any id outside the six float settings, so ReadMapChild goes on to the tint table.
float* MapFloat(TBitmap3DS& map, std::uint16_t id) {
  switch (id) {
    case kMatMapTexBlur: return &map.blur;
    case kMatMapUScale: return &map.uScale;
    case kMatMapVScale: return &map.vScale;
    case kMatMapUOffset: return &map.uOffset;
    case kMatMapVOffset: return &map.vOffset;
    case kMatMapAngle: return &map.rotation;
    default: return nullptr;
  }
}

TFColor3DS* MapTint(TBitmap3DS& map, std::uint16_t id) {
  switch (id) {
    case kMatMapColor1: return &map.tint1;
    case kMatMapColor2: return &map.tint2;
    case kMatMapRedColor: return &map.redTint;
    case kMatMapGreenColor: return &map.greenTint;
    case kMatMapBlueColor: return &map.blueTint;
    default: return nullptr;
  }
}

void ReadMapChild(TFile3DS& file, TChunkNode3DS& child, TBitmap3DS& map) {
  TPayload3DS* payload = file.ReadPayload(child);
  if (!payload) return;
  // Each payload is checked with get_if, so a child whose payload holds another type changes
  // nothing; an integer percentage of 50 gives 0.5. The payload is released after every child,
  // used or not.
  if (child.id == kIntPercentage) {
    if (auto* v = std::get_if<std::int16_t>(payload)) map.percent = *v / 100.0f;
  } else if (child.id == kFloatPercentage) {
    if (auto* v = std::get_if<float>(payload)) map.percent = *v;
  } else if (child.id == kMatMapName) {
    if (auto* v = std::get_if<std::string>(payload)) map.name = *v;
  } else if (child.id == kMatMapTiling) {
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
  // Every id from kMatMapTexBlur to kMatMapBlueColor passes; one that neither MapFloat nor MapTint
  // handles has its payload read and released with no effect.
  return id == kIntPercentage || id == kFloatPercentage || id == kMatMapName || id == kMatMapTiling ||
         (id >= kMatMapTexBlur && id <= kMatMapBlueColor);
}

void ReadMap(TFile3DS& file, TChunkNode3DS& chunk, TBitmap3DS& map) {
  // Only direct children are read, in file order, so a repeated setting keeps its last value.
  for (TChunkNode3DS* child = chunk.children; child; child = child->next) {
    if (IsMapChild(child->id)) ReadMapChild(file, *child, map);
  }
}

// ------------------------------------------------------------------------------------------------
// The entry's children

TBitmap3DS* MapOf(TMaterial3DS& m, std::uint16_t id) {
  // The bump map is not listed: kMatBumpMap goes to ReadBump, which also takes its own percentage
  // chunk.
  switch (id) {
    case kMatTexMap: return &m.texture.map;
    case kMatTex2Map: return &m.texture2.map;
    case kMatOpacMap: return &m.opacity.map;
    case kMatSpecMap: return &m.specMap.map;
    case kMatShinMap: return &m.shinMap.map;
    case kMatSelfIMap: return &m.illumMap.map;
    case kMatReflMap: return &m.reflect.map;
    case kMatTexMask: return &m.texture.mask;
    case kMatTex2Mask: return &m.texture2.mask;
    case kMatOpacMask: return &m.opacity.mask;
    case kMatBumpMask: return &m.bump.mask;
    case kMatShinMask: return &m.shinMap.mask;
    case kMatSpecMask: return &m.specMap.mask;
    case kMatSelfIMask: return &m.illumMap.mask;
    case kMatReflMask: return &m.reflect.mask;
    default: return nullptr;
  }
}

// Procedural data goes into the same TBitmap3DS as the matching bitmap chunk, so one map can hold
// both a name and procData.
TBitmap3DS* ProceduralOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case kMatSxpTextData: return &m.texture.map;
    case kMatSxpText2Data: return &m.texture2.map;
    case kMatSxpOpacData: return &m.opacity.map;
    case kMatSxpBumpData: return &m.bump.map;
    case kMatSxpSpecData: return &m.specMap.map;
    case kMatSxpShinData: return &m.shinMap.map;
    case kMatSxpSelfIData: return &m.illumMap.map;
    case kMatSxpTextMaskData: return &m.texture.mask;
    case kMatSxpText2MaskData: return &m.texture2.mask;
    case kMatSxpOpacMaskData: return &m.opacity.mask;
    case kMatSxpBumpMaskData: return &m.bump.mask;
    case kMatSxpSpecMaskData: return &m.specMap.mask;
    case kMatSxpShinMaskData: return &m.shinMap.mask;
    case kMatSxpSelfIMaskData: return &m.illumMap.mask;
    case kMatSxpReflMaskData: return &m.reflect.mask;
    default: return nullptr;
  }
}

float* PercentageOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case kMatShininess: return &m.shininess;
    case kMatShin2Pct: return &m.shinStrength;
    case kMatTransparency: return &m.transparency;
    case kMatXpFall: return &m.transFalloff;
    case kMatRefBlur: return &m.reflectBlur;
    case kMatSelfIlPct: return &m.selfIllumPct;
    default: return nullptr;
  }
}

TFColor3DS* ColorOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case kMatAmbient: return &m.ambient;
    case kMatDiffuse: return &m.diffuse;
    case kMatSpecular: return &m.specular;
    default: return nullptr;
  }
}

// A flag is set by the chunk's presence alone; its payload is not read.
bool* FlagOf(TMaterial3DS& m, std::uint16_t id) {
  switch (id) {
    case kMatSelfIllum: return &m.selfIllum;
    case kMatTwoSide: return &m.twoSided;
    case kMatAdditive: return &m.additive;
    case kMatFaceMap: return &m.faceMap;
    case kMatPhongSoft: return &m.soften;
    case kMatWireAbs: return &m.useWireAbs;
    case kMatUseXpFall: return &m.useFall;
    case kMatUseRefBlur: return &m.useBlur;
    default: return nullptr;
  }
}

void ReadAutoReflection(TFile3DS& file, TChunkNode3DS& chunk, TRMapSet3DS& reflect) {
  // Marked in use before reading, so it stays on even when the payload cannot be read.
  reflect.useAuto = true;
  UsePayload<TAutoReflMap3DS>(file, chunk, [&](const TAutoReflMap3DS& settings) {
    // Only the low byte is tested, and 0x09 and 0x11 share 0x01: flags 0x08 set firstFrame only,
    // 0x10 flat only, 0x01 both.
    const auto lowFlags = static_cast<std::uint8_t>(settings.flags & 0xFF);
    reflect.firstFrame = (lowFlags & 0x09) != 0;
    reflect.flat = (lowFlags & 0x11) != 0;
    reflect.size = settings.size;
    reflect.nthFrame = settings.frameStep;
  });
}

void ReadBump(TFile3DS& file, TChunkNode3DS& chunk, TMaterial3DS& m) {
  ReadMap(file, chunk, m.bump.map);
  // A kMatBumpPercent anywhere below the chunk replaces the percent ReadMap set: 40 gives 0.4.
  UseSubtreePayload<std::int16_t>(file, chunk, kMatBumpPercent, [&](std::int16_t v) { m.bump.map.percent = v / 100.0f; });
}

// The entry's children that are neither colours, percentages, flags nor maps; false for a chunk a
// material cannot have.
bool ReadOtherMaterialChild(TFile3DS& file, TChunkNode3DS& child, TMaterial3DS& m) {
  switch (child.id) {
    case kMatName: file.TakePayload(child, m.name); break;
    // A later shading chunk replaces this 0, so the order within the entry matters.
    case kMatWire: m.shading = 0; break;
    case kMatWireSize: file.TakePayload(child, m.wireSize); break;
    // Acts only on a transparency read before it: 0.3 becomes -0.3; a transparency chunk after it
    // replaces the value and drops the sign.
    case kMatXpFallIn: m.transparency = -m.transparency; break;
    case kMatShading: UsePayload<std::int16_t>(file, child, [&](std::int16_t shading) { m.shading = shading; }); break;
    case kMatBumpMap: ReadBump(file, child, m); break;
    case kMatACubic: ReadAutoReflection(file, child, m.reflect); break;
    // Any other id is unknown here; the caller turns false into an error.
    default: return false;
  }
  return true;
}

bool ReadMaterialChild(TFile3DS& file, TChunkNode3DS& child, TMaterial3DS& m) {
  const std::uint16_t id = child.id;
  // Extended data (0x80xx), the third shininess percentage and the decal flag are passed over.
  if ((id & 0xFF00) == kXDataSection || id == kMatShin3Pct || id == kMatDecal) return true;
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

// The root must be a kM3DMagic, kCMagic or kMaterialLibrary chunk, and index must name an existing
// entry of MaterialEntries.
void BuildMaterialRecord(TFile3DS& file, int index, TMaterial3DS& material) {
  const TChunkNode3DS* root = file.Database().root;
  if (!root) throw E3DSError(errors3ds::kNotCreated);
  if (root->id != kM3DMagic && root->id != kCMagic && root->id != kMaterialLibrary) {
    throw E3DSError(errors3ds::kWrongKind, root->position);
  }
  const TNameList3DS& entries = MaterialEntries(file);
  // Both ends are checked: -1 and the list's size each throw InvalidIndex.
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) throw E3DSError(errors3ds::InvalidIndex(index));
  TChunkNode3DS& entry = *entries[static_cast<std::size_t>(index)].chunk;
  if (entry.id != kMatEntry) throw E3DSError(errors3ds::kInvalidChunk, entry.position);
  // Resetting first means fields the entry lacks keep their defaults instead of earlier contents;
  // after a throw, material holds what was read up to there.
  material = TMaterial3DS{};
  for (TChunkNode3DS* child = entry.children; child; child = child->next) {
    // The first unknown child stops the read, with its position in the error.
    if (!ReadMaterialChild(file, *child, material)) throw E3DSError(errors3ds::kInvalidChunk, child->position);
  }
}
