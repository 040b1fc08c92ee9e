#pragma once
// The in-memory tree of a 3DS file's chunk headers, the decoded payloads that hang on its nodes,
// and the chunk database that holds the tree and its name lists.
//
// Every chunk is: 16-bit id, 32-bit length of the whole chunk (these 6 header bytes, the chunk's
// own data and its sub-chunks), own data, sub-chunks. Nodes are owned by the database's node
// store; the links between them (parent, next sibling, first and last child) do not own.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace chunk3ds {
// Every id the reader knows; what it knows of each is its row in ChunkKinds3DS.cpp.
// clang-format off
enum : std::uint16_t {
  kM3DVersion          = 0x0002,
  kColorF              = 0x0010,
  kColor24             = 0x0011,
  kLinearColor24       = 0x0012,
  kIntPercentage       = 0x0030,
  kFloatPercentage     = 0x0031,
  kMasterScale         = 0x0100,
  kBitMap              = 0x1100,
  kSolidBackground     = 0x1200,
  kVGradient           = 0x1300,
  kLoShadowBias        = 0x1400,
  kHiShadowBias        = 0x1410,
  kShadowMapSize       = 0x1420,
  kShadowSamples       = 0x1430,
  kOConsts             = 0x1500,
  kAmbientLight        = 0x2100,
  kFog                 = 0x2200,
  kDistanceCue         = 0x2300,
  kLayerFog            = 0x2302,
  kSMagic              = 0x2D2D,
  kLMagic              = 0x2D3D,
  kDefaultView         = 0x3000,
  kViewTop             = 0x3010,
  kViewBottom          = 0x3020,
  kViewLeft            = 0x3030,
  kViewRight           = 0x3040,
  kViewFront           = 0x3050,
  kViewBack            = 0x3060,
  kViewUser            = 0x3070,
  kViewCamera          = 0x3080,
  kMeshData            = 0x3D3D,
  kMeshVersion         = 0x3D3E,
  kMaterialLibrary     = 0x3DAA,
  kMatMagic            = 0x3DFF,
  kNamedObject         = 0x4000,
  kObjHidden           = 0x4010,
  kObjVisLofter        = 0x4011,
  kObjDoesntCast       = 0x4012,
  kObjMatte            = 0x4013,
  kObjFast             = 0x4014,
  kObjProcedural       = 0x4015,
  kObjFrozen           = 0x4016,
  kObjDontRcvShadow    = 0x4017,
  kTriangleObject      = 0x4100,
  kPointArray          = 0x4110,
  kPointFlagArray      = 0x4111,
  kFaceArray           = 0x4120,
  kMshMatGroup         = 0x4130,
  kTexVerts            = 0x4140,
  kSmoothGroup         = 0x4150,
  kMeshMatrix          = 0x4160,
  kMeshColor           = 0x4165,
  kMeshTextureInfo     = 0x4170,
  kProcName            = 0x4181,
  kProcData            = 0x4182,
  kMshBoxMap           = 0x4190,
  kDirectLight         = 0x4600,
  kDlSpotlight         = 0x4610,
  kDlLocalShadow2      = 0x4641,
  kCamera              = 0x4700,
  kM3DMagic            = 0x4D4D,
  kViewportLayout      = 0x7001,
  kXDataSection        = 0x8000,
  kXData               = 0x8001,
  kXDataAppName        = 0x8002,
  kXDataGroup          = 0x8009,
  kXDataLast           = 0x800F,
  kParentName          = 0x80F0,
  kMatName             = 0xA000,
  kMatAmbient          = 0xA010,
  kMatDiffuse          = 0xA020,
  kMatSpecular         = 0xA030,
  kMatShininess        = 0xA040,
  kMatShin2Pct         = 0xA041,
  kMatShin3Pct         = 0xA042,
  kMatTransparency     = 0xA050,
  kMatXpFall           = 0xA052,
  kMatRefBlur          = 0xA053,
  kMatSelfIllum        = 0xA080,
  kMatTwoSide          = 0xA081,
  kMatDecal            = 0xA082,
  kMatAdditive         = 0xA083,
  kMatSelfIlPct        = 0xA084,
  kMatWire             = 0xA085,
  kMatWireSize         = 0xA087,
  kMatFaceMap          = 0xA088,
  kMatXpFallIn         = 0xA08A,
  kMatPhongSoft        = 0xA08C,
  kMatWireAbs          = 0xA08E,
  kMatShading          = 0xA100,
  kMatTexMap           = 0xA200,
  kMatSpecMap          = 0xA204,
  kMatOpacMap          = 0xA210,
  kMatReflMap          = 0xA220,
  kMatBumpMap          = 0xA230,
  kMatUseXpFall        = 0xA240,
  kMatUseRefBlur       = 0xA250,
  kMatBumpPercent      = 0xA252,
  kMatMapName          = 0xA300,
  kMatACubic           = 0xA310,
  kMatSxpTextData      = 0xA320,
  kMatSxpText2Data     = 0xA321,
  kMatSxpOpacData      = 0xA322,
  kMatSxpBumpData      = 0xA324,
  kMatSxpSpecData      = 0xA325,
  kMatSxpShinData      = 0xA326,
  kMatSxpSelfIData     = 0xA328,
  kMatSxpTextMaskData  = 0xA32A,
  kMatSxpText2MaskData = 0xA32C,
  kMatSxpOpacMaskData  = 0xA32E,
  kMatSxpBumpMaskData  = 0xA330,
  kMatSxpSpecMaskData  = 0xA332,
  kMatSxpShinMaskData  = 0xA334,
  kMatSxpSelfIMaskData = 0xA336,
  kMatSxpReflMaskData  = 0xA338,
  kMatTex2Map          = 0xA33A,
  kMatShinMap          = 0xA33C,
  kMatSelfIMap         = 0xA33D,
  kMatTexMask          = 0xA33E,
  kMatTex2Mask         = 0xA340,
  kMatOpacMask         = 0xA342,
  kMatBumpMask         = 0xA344,
  kMatShinMask         = 0xA346,
  kMatSpecMask         = 0xA348,
  kMatSelfIMask        = 0xA34A,
  kMatReflMask         = 0xA34C,
  kMatMapTiling        = 0xA351,
  kMatMapTexBlur       = 0xA353,
  kMatMapUScale        = 0xA354,
  kMatMapVScale        = 0xA356,
  kMatMapUOffset       = 0xA358,
  kMatMapVOffset       = 0xA35A,
  kMatMapAngle         = 0xA35C,
  kMatMapColor1        = 0xA360,
  kMatMapColor2        = 0xA362,
  kMatMapRedColor      = 0xA364,
  kMatMapGreenColor    = 0xA366,
  kMatMapBlueColor     = 0xA368,
  kMatEntry            = 0xAFFF,
  kKfData              = 0xB000,
  kAmbientNodeTag      = 0xB001,
  kObjectNodeTag       = 0xB002,
  kCameraNodeTag       = 0xB003,
  kTargetNodeTag       = 0xB004,
  kLightNodeTag        = 0xB005,
  kLTargetNodeTag      = 0xB006,
  kSpotlightNodeTag    = 0xB007,
  kKfSegment           = 0xB008,
  kKfCurrentTime       = 0xB009,
  kKfHeader            = 0xB00A,
  kNodeHeader          = 0xB010,
  kInstanceName        = 0xB011,
  kPivot               = 0xB013,
  kBoundBox            = 0xB014,
  kMorphSmooth         = 0xB015,
  kNodeId              = 0xB030,
  kCMagic              = 0xC23D,
  kUnnamedD000         = 0xD000,
};
// clang-format on
}  // namespace chunk3ds

struct TPoint3DS {
  float x, y, z;
};
struct TTexVert3DS {
  float u, v;
};
// Corners index the mesh's vertex array; the flags word is kept as stored.
struct TFace3DS {
  std::uint16_t v1, v2, v3, flags;
};
struct TFColor3DS {
  float r, g, b;
};
struct TColor24_3DS {
  std::uint8_t r, g, b;
};
static_assert(sizeof(TPoint3DS) == 12 && sizeof(TTexVert3DS) == 8 && sizeof(TFace3DS) == 8);

// A material group: the faces of a mesh drawn with one material.
struct TObjMat3DS {
  std::string name;
  std::vector<std::uint16_t> faces;  // indices into the mesh's face array, not checked here
};

// 0x4150: the count is the number of 32-bit masks the chunk holds, kept as 16 bits like the file's
// other counts; the array holds every mask.
struct TSmoothGroups3DS {
  std::uint16_t count;
  std::vector<std::uint32_t> masks;
};

// 0x4170: texture-mapping information.
struct TMeshTextureInfo3DS {
  std::uint16_t mapType = 0;
  float tiling[2] = {1, 1};
  float iconPosition[3] = {0, 0, 0};
  float iconScale = 1;
  float mapMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  float planarWidth = 1, planarHeight = 1, cylinderHeight = 1;
};

// 0xA310: automatic reflection-map settings.
struct TAutoReflMap3DS {
  std::uint8_t antiAlias, filterLevel;
  std::int16_t flags;
  std::int32_t size, frameStep;
};

// 0xB010: key-framer node header.
struct TNodeHeader3DS {
  std::string name;
  std::uint16_t flags1, flags2;
  std::int16_t parentIndex;
};

using TMeshMatrix3DS = std::array<float, 12>;
using TBoxMap3DS = std::array<std::string, 6>;
using TBytes3DS = std::vector<std::uint8_t>;

// A decoded payload. int16: integer percentage, shading, bump percentage, node id; uint16: map
// flags; float: fractional percentage, wire size, map blur, scales, offsets, rotation; string:
// names; uint8: mesh colour index; bytes: raw data of chunks decoded as such.
using TPayload3DS =
    std::variant<std::monostate, TFColor3DS, TColor24_3DS, std::int16_t, std::uint16_t, float, std::uint8_t,
                 std::string, std::vector<TPoint3DS>, std::vector<std::uint16_t>, std::vector<TFace3DS>, TObjMat3DS,
                 std::vector<TTexVert3DS>, TSmoothGroups3DS, TMeshMatrix3DS, TMeshTextureInfo3DS, TBoxMap3DS,
                 TAutoReflMap3DS, TNodeHeader3DS, TBytes3DS>;

struct TChunkNode3DS {
  std::uint16_t id = 0;
  std::uint32_t length = 0;
  std::uint32_t position = 0;  // file offset of the first header byte
  std::unique_ptr<TPayload3DS> payload;  // null until read
  TChunkNode3DS* parent = nullptr;
  TChunkNode3DS* next = nullptr;
  TChunkNode3DS* children = nullptr;  // first child
  TChunkNode3DS* lastChild = nullptr;

  // The file offset just past the chunk, as its header says.
  std::uint64_t End() const { return std::uint64_t{position} + length; }
};

// A name and the chunk it names (not owned).
struct TNameEntry3DS {
  std::string name;
  TChunkNode3DS* chunk;
};
using TNameList3DS = std::vector<TNameEntry3DS>;

struct TChunkDatabase3DS {
  TChunkNode3DS* root = nullptr;
  bool objectListStale = true;
  bool materialListStale = true;
  bool nodeListStale = true;
  std::unique_ptr<TNameList3DS> objectList;
  std::unique_ptr<TNameList3DS> materialList;
  std::unique_ptr<TNameList3DS> nodeList;  // never built here

  // A new node owned by the database, linked as the last child of parent (none for the root).
  TChunkNode3DS& AddNode(TChunkNode3DS* parent);
  // Releases every node, payload and name list; the database is as new.
  void Release();

 private:
  std::deque<TChunkNode3DS> nodes_;
};

// Depth-first pre-order: node itself, then its children in order; null when none matches.
TChunkNode3DS* SearchSubtree(TChunkNode3DS* node, std::uint16_t id);
// The first of node, node->next, ... with the id; does not descend.
TChunkNode3DS* SearchSiblings(TChunkNode3DS* node, std::uint16_t id);
