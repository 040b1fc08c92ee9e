#pragma once
// The typed records built from a 3DS file's chunks: a mesh record per triangle object and a
// material record per material entry. Arrays are owned by the record; counts are the arrays'
// sizes. Colours are 0..1 floats; percentages are fractions (45 % is 0.45).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/3ds/Chunk3DS.h"

// One triangle object. Indices (face corners, material-group faces) are as stored in the file and
// not checked against the arrays.
struct TMesh3DS {
  std::string name;
  bool isHidden = false;
  bool isVisLofter = false;
  bool isMatte = false;
  bool isNoCast = false;
  bool isFast = false;
  bool isNoRcvShad = false;
  bool isFrozen = false;
  std::vector<TPoint3DS> vertices;
  std::vector<std::uint16_t> vertexFlags;
  std::vector<TTexVert3DS> textureVertices;
  bool useMapInfo = false;
  TMeshTextureInfo3DS mapInfo;
  TMeshMatrix3DS localMatrix{};  // 4 rows of 3: three axes, then the origin; all zero when absent
  std::vector<TFace3DS> faces;
  std::vector<std::uint32_t> smoothingMasks;  // one per face in file order; empty when absent
  bool useBoxMap = false;
  TBoxMap3DS boxMapNames;
  std::uint8_t colorIndex = 0;
  std::vector<TObjMat3DS> materialGroups;
  bool useProc = false;
  std::string procName;
  std::vector<std::uint8_t> procData;
};

// One texture or mask map.
struct TBitmap3DS {
  enum Tiling { tTile = 0, tDecal = 1, tBoth = 2 };
  enum Filtering { ftPyramidal = 0, ftSummedArea = 1 };
  enum Tint { ttNone = 0, ttAlphaSource = 1, ttTint = 2, ttAlphaTint = 3, ttRGBTint = 4 };

  std::string name;  // file name
  float percent = 0;
  Tiling tiling = tTile;
  bool ignoreAlpha = false;
  Filtering filter = ftPyramidal;
  float blur = 0;
  bool mirror = false;
  bool negative = false;
  float uScale = 1, vScale = 1;
  float uOffset = 0, vOffset = 0;
  float rotation = 0;
  Tint source = ttNone;
  TFColor3DS tint1{0, 0, 0};
  TFColor3DS tint2{1, 1, 1};
  TFColor3DS redTint{1, 0, 0};
  TFColor3DS greenTint{0, 1, 0};
  TFColor3DS blueTint{0, 0, 1};
  std::vector<std::uint8_t> procData;  // procedural data, its size is the vector's
};

struct TMapSet3DS {
  TBitmap3DS map;
  TBitmap3DS mask;
};

// The reflection map set.
struct TRMapSet3DS {
  TBitmap3DS map;
  bool useAuto = false;
  bool firstFrame = false;
  bool flat = false;  // the second automatic flag
  std::int32_t size = 100;
  std::int32_t nthFrame = 1;
  TBitmap3DS mask;
};

struct TMaterial3DS {
  std::string name;
  TFColor3DS ambient{0, 0, 0};
  TFColor3DS diffuse{0, 0, 0};
  TFColor3DS specular{0, 0, 0};
  float shininess = 0;
  float shinStrength = 0;
  float reflectBlur = 0;
  float transparency = 0;
  float transFalloff = 0;
  float selfIllumPct = 0;
  float wireSize = 1;
  std::int32_t shading = 3;
  bool useBlur = false;
  bool useFall = false;
  bool twoSided = false;
  bool selfIllum = false;
  bool additive = false;
  bool useWire = false;  // set by no chunk
  bool useWireAbs = false;
  bool faceMap = false;
  bool soften = false;
  TMapSet3DS texture;
  TMapSet3DS texture2;
  TMapSet3DS opacity;
  TMapSet3DS bump;
  TMapSet3DS specMap;
  TMapSet3DS shinMap;
  TMapSet3DS illumMap;
  TRMapSet3DS reflect;
};
