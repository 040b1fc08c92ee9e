// Mesh and material records built from chunks, and the caches that hand them out.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "formats/3ds/File3DS.h"
#include "tests/formats/3ds/CaseName.h"
#include "tests/formats/3ds/Fixtures3DS.h"

namespace {

using namespace fixtures3ds;

class Records : public ::testing::Test {
 protected:
  // The file is moved into the bytes member first, and the reader is loaded from that member. What
  // the reader was given therefore stays alive until the fixture is destroyed. Loading from the
  // parameter instead would hand over storage that has just been moved from and ends at return.
  void Load(Bytes file) {
    bytes = std::move(file);
    reader.Load(bytes);
  }
  // Expects a single material and returns the first. The count check does not stop the test, so
  // MaterialAt(0) is still dereferenced if it fails.
  TMaterial3DS& OnlyMaterial() {
    EXPECT_EQ(reader.Materials().CountMaterials(), 1);
    return *reader.Materials().MaterialAt(0);
  }

  Bytes bytes;
  TFile3DS reader;
};

// Box, mesh 0 of EverythingFile, carries every part a mesh record takes. Worked values: 12 faces
// split into two material groups, with "blue" holding faces 6 to 11, and the last face's smoothing
// mask is 32. The second mesh only shows that the hidden flag reaches the record.
TEST_F(Records, MeshRecordTakesEveryPartOfTheTriangleObject) {
  Load(EverythingFile());
  ASSERT_EQ(reader.Objects().CountMeshes(), 2);
  const TMesh3DS& box = *reader.Objects().MeshAt(0);
  EXPECT_EQ(box.name, "Box");
  EXPECT_FALSE(box.isHidden);
  EXPECT_EQ(box.vertices.size(), 8u);
  EXPECT_EQ(box.vertices[6].x, 1);
  EXPECT_EQ(box.vertexFlags, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(box.textureVertices.size(), 8u);
  EXPECT_EQ(box.faces.size(), 12u);
  EXPECT_EQ(box.faces[0].v2, 2);
  EXPECT_EQ(box.smoothingMasks.size(), 12u);
  EXPECT_EQ(box.smoothingMasks[11], 32u);
  ASSERT_EQ(box.materialGroups.size(), 2u);
  EXPECT_EQ(box.materialGroups[1].name, "blue");
  EXPECT_EQ(box.materialGroups[1].faces, (std::vector<std::uint16_t>{6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(box.localMatrix[9], 5);
  EXPECT_EQ(box.colorIndex, 3);
  // The flag and the values are independent: here useMapInfo is false while mapInfo still holds
  // non-zero tiling and matrix entries.
  EXPECT_FALSE(box.useMapInfo);
  EXPECT_EQ(box.mapInfo.tiling[0], 1);
  EXPECT_EQ(box.mapInfo.mapMatrix[4], 1);
  EXPECT_TRUE(reader.Objects().MeshAt(1)->isHidden);
}

// MeshAt(0) is called only for its side effect of building the record. Afterwards the named object
// keeps its payload, the name. Every chunk in the child list of its first child must have had its
// payload released, and the loop prints any offending id in hex.
TEST_F(Records, BuildingAMeshRecordReleasesThePayloadsItRead) {
  Load(EverythingFile());
  reader.Objects().MeshAt(0);
  const TChunkNode3DS* object = NamedObjects(reader)[0].chunk;
  EXPECT_NE(object->payload, nullptr) << "the object's name stays read";
  for (const TChunkNode3DS* child = object->children->children; child; child = child->next) {
    EXPECT_EQ(child->payload, nullptr) << std::hex << child->id;
  }
}

// A face list with no sub-chunks gives empty groups and masks. With no texture vertices chunk that
// list is empty too, and the local matrix equals a value-initialised TMeshMatrix3DS.
TEST_F(Records, FaceListWithoutChildrenHasNoGroupsAndNoMasks) {
  Load(OneTriangleFile());
  const TMesh3DS& mesh = *reader.Objects().MeshAt(0);
  EXPECT_TRUE(mesh.materialGroups.empty());
  EXPECT_TRUE(mesh.smoothingMasks.empty());
  EXPECT_TRUE(mesh.textureVertices.empty());
  EXPECT_EQ(mesh.localMatrix, TMeshMatrix3DS{});
}

// Groups are kept one per sub-chunk and are not merged by name: two groups both naming "M" give
// two entries.
TEST_F(Records, TwoGroupsNamingOneMaterialStayTwoGroups) {
  Load(SceneFile({MeshObject("A", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0}),
                                   FaceArray({0, 1, 2, 0, 2, 1}, {MaterialGroup("M", {0}), MaterialGroup("M", {1})})})}));
  EXPECT_EQ(reader.Objects().MeshAt(0)->materialGroups.size(), 2u);
}

// MeshAt answers an index outside 0 to count-1 with nullptr. MaterialAt instead raises "Invalid
// index" in the error table below.
TEST_F(Records, MeshIndicesOutsideTheCountGiveNoRecord) {
  Load(OneTriangleFile());
  EXPECT_EQ(reader.Objects().MeshAt(-1), nullptr);
  EXPECT_EQ(reader.Objects().MeshAt(1), nullptr);
}

// Only named objects holding a triangle object count as meshes. The 0x4000 entry with a 0x4600
// child is still listed among the named objects, but CountMeshes is 1. MeshAt(0) is the second
// named object, even though that mesh has no parts.
TEST_F(Records, ObjectsWithoutTriangleObjectAreNotMeshes) {
  Load(SceneFile({Chunk(0x4000, {Str("light"), Chunk(0x4600, {F32s({0, 0, 0})})}), MeshObject("mesh", {})}));
  EXPECT_EQ(NamedObjects(reader).size(), 2u);
  ASSERT_EQ(reader.Objects().CountMeshes(), 1);
  EXPECT_EQ(reader.Objects().MeshAt(0)->name, "mesh");
}

// Material records: colours, percentages and map flags, each a table of chunk -> value.

struct ColorCase {
  const char* name;
  Bytes chunk;
  TFColor3DS expected;
};

class MaterialColors : public ::testing::TestWithParam<ColorCase> {};

// Each row puts one 0xA020 chunk into a material and compares the diffuse colour of the built
// record, channel by channel.
TEST_P(MaterialColors, TakeTheLastOf24BitFloatAndLinear) {
  const Bytes bytes = SceneFile({MaterialEntry("M", {GetParam().chunk})});
  TFile3DS reader;
  reader.Load(bytes);
  const TFColor3DS c = reader.Materials().MaterialAt(0)->diffuse;
  EXPECT_FLOAT_EQ(c.r, GetParam().expected.r);
  EXPECT_FLOAT_EQ(c.g, GetParam().expected.g);
  EXPECT_FLOAT_EQ(c.b, GetParam().expected.b);
}

// Worked rows: 24-bit bytes 255, 0, 51 are divided by 255 into 1, 0, 0.2. A 0x0012 sub-chunk wins
// over 0x0011 whichever comes first, and 0x0010 floats win over 0x0011 bytes. An empty 0xA020
// chunk leaves the default 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Chunks, MaterialColors,
    ::testing::Values(
        ColorCase{"Bytes", Color24Chunk(0xA020, 255, 0, 51), {1, 0, 0.2f}},
        ColorCase{"Floats", Chunk(0xA020, {Chunk(0x0010, {F32s({0.25f, 0.5f, 0.75f})})}), {0.25f, 0.5f, 0.75f}},
        ColorCase{"LinearBytesWinOverBytes",
                  Chunk(0xA020, {Chunk(0x0011, {U8(255), U8(255), U8(255)}), Chunk(0x0012, {U8(0), U8(51), U8(0)})}),
                  {0, 0.2f, 0}},
        ColorCase{"LinearBytesWinEvenFirst",
                  Chunk(0xA020, {Chunk(0x0012, {U8(0), U8(51), U8(0)}), Chunk(0x0011, {U8(255), U8(255), U8(255)})}),
                  {0, 0.2f, 0}},
        ColorCase{"FloatsWinOverBytes",
                  Chunk(0xA020, {Chunk(0x0010, {F32s({0.5f, 0.5f, 0.5f})}), Chunk(0x0011, {U8(255), U8(255), U8(255)})}),
                  {0.5f, 0.5f, 0.5f}},
        ColorCase{"NoneKeepsTheDefault", Chunk(0xA020), {0, 0, 0}}),
    CaseName());

struct PercentageCase {
  const char* name;
  Bytes chunk;
  float expected;
};

class MaterialPercentages : public ::testing::TestWithParam<PercentageCase> {};

// The 0xA040 chunk lands in shininess. Integer 45 becomes 0.45, divided by 100, and float 0.3 is
// taken as is. When both sub-chunks appear, the integer one wins even though it comes second,
// giving 10 / 100 = 0.1. An empty chunk leaves 0.
TEST_P(MaterialPercentages, ReadIntegerOrFloat) {
  const Bytes bytes = SceneFile({MaterialEntry("M", {GetParam().chunk})});
  TFile3DS reader;
  reader.Load(bytes);
  EXPECT_FLOAT_EQ(reader.Materials().MaterialAt(0)->shininess, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Chunks, MaterialPercentages,
                         ::testing::Values(PercentageCase{"Integer45", PercentageChunk(0xA040, 45), 0.45f},
                                           PercentageCase{"Float03", Chunk(0xA040, {Chunk(0x0031, {F32(0.3f)})}), 0.3f},
                                           PercentageCase{"IntegerBeforeFloat",
                                                          Chunk(0xA040, {Chunk(0x0031, {F32(0.3f)}), Chunk(0x0030, {I16(10)})}), 0.1f},
                                           PercentageCase{"Empty", Chunk(0xA040), 0}),
                         CaseName());

struct MapFlagsCase {
  std::uint16_t flags;
  TBitmap3DS::Tiling tiling;
  TBitmap3DS::Tint tint;
  bool ignoreAlpha, summedArea, mirror, negative;
};

class MapFlags : public ::testing::TestWithParam<MapFlagsCase> {};

// Each row wraps a 0xA351 word inside a 0xA200 map and checks the six properties decoded from it
// on the texture map.
TEST_P(MapFlags, DecodeTheFlagsWord) {
  const Bytes bytes = SceneFile({MaterialEntry("M", {Chunk(0xA200, {Chunk(0xA351, {U16(GetParam().flags)})})})});
  TFile3DS reader;
  reader.Load(bytes);
  const TBitmap3DS& map = reader.Materials().MaterialAt(0)->texture.map;
  EXPECT_EQ(map.tiling, GetParam().tiling);
  EXPECT_EQ(map.source, GetParam().tint);
  EXPECT_EQ(map.ignoreAlpha, GetParam().ignoreAlpha);
  EXPECT_EQ(map.filter == TBitmap3DS::ftSummedArea, GetParam().summedArea);
  EXPECT_EQ(map.mirror, GetParam().mirror);
  EXPECT_EQ(map.negative, GetParam().negative);
}

// Rows trace the word: 0x0011 gives decal, 0x0001 alone gives both, and 0x0010 alone leaves tile.
// 0x00C0, 0x0080, 0x0240 and 0x0040 each pick a different tint source. 0x012A sets all four
// booleans while tiling stays tile and tint stays none.
INSTANTIATE_TEST_SUITE_P(
    Words, MapFlags,
    ::testing::Values(MapFlagsCase{0x0000, TBitmap3DS::tTile, TBitmap3DS::ttNone, false, false, false, false},
                      MapFlagsCase{0x0011, TBitmap3DS::tDecal, TBitmap3DS::ttNone, false, false, false, false},
                      MapFlagsCase{0x0001, TBitmap3DS::tBoth, TBitmap3DS::ttNone, false, false, false, false},
                      MapFlagsCase{0x0010, TBitmap3DS::tTile, TBitmap3DS::ttNone, false, false, false, false},
                      MapFlagsCase{0x00C0, TBitmap3DS::tTile, TBitmap3DS::ttAlphaTint, false, false, false, false},
                      MapFlagsCase{0x0080, TBitmap3DS::tTile, TBitmap3DS::ttTint, false, false, false, false},
                      MapFlagsCase{0x0240, TBitmap3DS::tTile, TBitmap3DS::ttRGBTint, false, false, false, false},
                      MapFlagsCase{0x0040, TBitmap3DS::tTile, TBitmap3DS::ttAlphaSource, false, false, false, false},
                      MapFlagsCase{0x012A, TBitmap3DS::tTile, TBitmap3DS::ttNone, true, true, true, true}),
    [](const ::testing::TestParamInfo<MapFlagsCase>& row) {
      // "Word", four hex digits and the terminator fit in 16 bytes because the flags are 16-bit.
      // Each row's word differs, which keeps the generated test names unique as googletest
      // requires.
      char name[16];
      std::snprintf(name, sizeof name, "Word%04X", row.param.flags);
      return std::string(name);
    });

// The Red entry of EverythingFile covers most material fields. Ambient 128 becomes 128/255 and
// shininess 45 becomes 0.45. The texture map's second tint is never written, so it keeps its
// default. Blue checks that a later entry gets its own values.
TEST_F(Records, MaterialRecordTakesEveryPartOfTheEntry) {
  Load(EverythingFile());
  ASSERT_EQ(reader.Materials().CountMaterials(), 2);
  const TMaterial3DS& red = *reader.Materials().MaterialAt(0);
  EXPECT_EQ(red.name, "Red");
  EXPECT_FLOAT_EQ(red.ambient.r, 128 / 255.0f);
  EXPECT_EQ(red.diffuse.r, 1);
  EXPECT_EQ(red.specular.b, 1);
  EXPECT_FLOAT_EQ(red.shininess, 0.45f);
  EXPECT_FLOAT_EQ(red.shinStrength, 0.3f);
  EXPECT_TRUE(red.twoSided);
  EXPECT_EQ(red.shading, 3);
  EXPECT_EQ(red.texture.map.name, "red.jpg");
  EXPECT_EQ(red.texture.map.percent, 1);
  EXPECT_EQ(red.texture.map.tiling, TBitmap3DS::tDecal);
  EXPECT_EQ(red.texture.map.uScale, 2);
  EXPECT_EQ(red.texture.map.tint1.r, 1);
  EXPECT_EQ(red.texture.map.tint2.g, 1) << "second tint keeps its default";
  EXPECT_EQ(red.bump.map.name, "bump.jpg");
  EXPECT_FLOAT_EQ(red.bump.map.percent, 0.5f);
  EXPECT_EQ(red.reflect.size, 100);
  EXPECT_EQ(red.reflect.nthFrame, 1);
  const TMaterial3DS& blue = *reader.Materials().MaterialAt(1);
  EXPECT_EQ(blue.wireSize, 2);
  EXPECT_EQ(blue.diffuse.b, 1);
}

struct MaterialChildCase {
  const char* name;
  Bytes child;
  // Predicate the built material must satisfy, so each row can check a different field.
  std::function<bool(const TMaterial3DS&)> holds;
};

class MaterialChildren : public ::testing::TestWithParam<MaterialChildCase> {};

TEST_P(MaterialChildren, SetTheirField) {
  const Bytes bytes = SceneFile({MaterialEntry("M", {GetParam().child})});
  TFile3DS reader;
  reader.Load(bytes);
  EXPECT_TRUE(GetParam().holds(*reader.Materials().MaterialAt(0)));
}

// Row notes: 0xA085 sets shading 0, and a transparency of 20 followed by 0xA08A ends as -0.2.
// Seven bare flag chunks set their flags while twoSided stays false, and the ignored chunks leave
// only the name. 0xA348 fills the specular map's mask and leaves the shininess map's empty. In
// 0xA310, 64 and 3 become size and nthFrame. The raw bytes of 0xA326 become the shininess map's
// procData.
INSTANTIATE_TEST_SUITE_P(
    Table, MaterialChildren,
    ::testing::Values(
        MaterialChildCase{"Wire", Chunk(0xA085), [](const TMaterial3DS& m) { return m.shading == 0; }},
        MaterialChildCase{"ShadingWord", Chunk(0xA100, {I16(2)}), [](const TMaterial3DS& m) { return m.shading == 2; }},
        MaterialChildCase{"TransparencyThenNegate", Cat({PercentageChunk(0xA050, 20), Chunk(0xA08A)}),
                          [](const TMaterial3DS& m) { return m.transparency == -0.2f; }},
        MaterialChildCase{"SelfIllumination", PercentageChunk(0xA084, 30), [](const TMaterial3DS& m) { return m.selfIllumPct == 0.3f; }},
        MaterialChildCase{"Flags", Cat({Chunk(0xA080), Chunk(0xA083), Chunk(0xA088), Chunk(0xA08C), Chunk(0xA08E), Chunk(0xA240), Chunk(0xA250)}),
                          [](const TMaterial3DS& m) {
                            return m.selfIllum && m.additive && m.faceMap && m.soften && m.useWireAbs && m.useFall && m.useBlur && !m.twoSided;
                          }},
        MaterialChildCase{"IgnoredChunks", Cat({Chunk(0x8000), Chunk(0x80FF), Chunk(0xA042), Chunk(0xA082)}),
                          [](const TMaterial3DS& m) { return m.name == "M"; }},
        MaterialChildCase{"SpecularMaskIsA348", Chunk(0xA348, {Chunk(0xA300, {Str("s.jpg")})}),
                          [](const TMaterial3DS& m) { return m.specMap.mask.name == "s.jpg" && m.shinMap.mask.name.empty(); }},
        MaterialChildCase{"ReflectionMap", Chunk(0xA220, {Chunk(0xA300, {Str("r.jpg")})}),
                          [](const TMaterial3DS& m) { return m.reflect.map.name == "r.jpg"; }},
        MaterialChildCase{"AutoReflection", Chunk(0xA310, {U8(0), U8(0), I16(0x0008), I32(64), I32(3)}),
                          [](const TMaterial3DS& m) {
                            return m.reflect.useAuto && m.reflect.firstFrame && !m.reflect.flat && m.reflect.size == 64 && m.reflect.nthFrame == 3;
                          }},
        MaterialChildCase{"ProceduralDataOfTheShininessMap", Chunk(0xA326, {U8(1), U8(2)}),
                          [](const TMaterial3DS& m) { return m.shinMap.map.procData == std::vector<std::uint8_t>{1, 2}; }}),
    CaseName());

// FindMaterial compares names regardless of letter case and returns the same pointer MaterialAt
// gives for that index. A name matching no entry gives nullptr.
TEST_F(Records, FindMaterialIgnoresLetterCase) {
  Load(EverythingFile());
  EXPECT_EQ(reader.Materials().FindMaterial("rED"), reader.Materials().MaterialAt(0));
  EXPECT_EQ(reader.Materials().FindMaterial("BLUE"), reader.Materials().MaterialAt(1));
  EXPECT_EQ(reader.Materials().FindMaterial("green"), nullptr);
}

// When two entries differ only in case, the first in file order is returned: shininess 10 gives
// 0.1, not the second entry's 0.2.
TEST_F(Records, FindMaterialReturnsTheFirstOfEqualNames) {
  Load(SceneFile({MaterialEntry("Same", {PercentageChunk(0xA040, 10)}), MaterialEntry("SAME", {PercentageChunk(0xA040, 20)})}));
  EXPECT_FLOAT_EQ(reader.Materials().FindMaterial("same")->shininess, 0.1f);
}

// A 0x3DAA root lists its material entries directly and holds no meshes.
TEST_F(Records, MaterialLibraryFileListsMaterialsAndNoMeshes) {
  Load(Chunk(0x3DAA, {MaterialEntry("One"), MaterialEntry("Two")}));
  EXPECT_EQ(reader.Objects().CountMeshes(), 0);
  ASSERT_EQ(reader.Materials().CountMaterials(), 2);
  EXPECT_EQ(reader.Materials().MaterialAt(1)->name, "Two");
}

// An entry with no name chunk is still listed and built, with an empty name. 255 in the 24-bit
// colour gives diffuse green 1.
TEST_F(Records, MaterialEntryWithoutNameIsListedUnnamed) {
  Load(SceneFile({Chunk(0xAFFF, {Color24Chunk(0xA020, 255, 255, 255)})}));
  EXPECT_EQ(MaterialEntries(reader)[0].name, "");
  EXPECT_EQ(OnlyMaterial().name, "");
  EXPECT_EQ(OnlyMaterial().diffuse.g, 1);
}

// The reader's errors, each with its exact text.
struct ErrorCase {
  const char* name;
  Bytes file;
  // The call expected to raise; it receives the reader whether or not a file was loaded.
  std::function<void(TFile3DS&)> request;
  std::string message;
};

class RecordErrors : public ::testing::TestWithParam<ErrorCase> {};

// Loads the file when one is given, runs the request and fails if it returns. Only E3DSError is
// caught, so any other exception fails the test as uncaught. The message must match what()
// exactly.
TEST_P(RecordErrors, RaiseTheirText) {
  const Bytes bytes = GetParam().file;
  TFile3DS reader;
  // An empty file means the reader is never loaded, which is how the two before-any-load rows
  // reach the record builders.
  if (!bytes.empty()) reader.Load(bytes);
  try {
    GetParam().request(reader);
    FAIL() << "no error";
  } catch (const E3DSError& error) {
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

// Shared by the rows whose broken chunk is found only while a record is built. The \r inside is
// part of the expected text.
const std::string kInvalidChunk =
    "An invalid Chunk structure was encountered while reading\rthe database. Usually caused by a corrupt database or file.";

// Build errors come on request, not at Load: the unknown chunk 0x1234 raises from MaterialAt(0).
// FindMaterial builds entries in order, so "a" is found before the broken entry B, but the search
// for "c" must build B and raises. The index errors print the index as passed, including -1.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordErrors,
    ::testing::Values(
        ErrorCase{"MeshBeforeAnyLoad", {},
                  [](TFile3DS& f) {
                    // A default node and record go straight to BuildMeshRecord, so the only thing
                    // wrong is a reader with nothing loaded.
                    TMesh3DS mesh;
                    TChunkNode3DS object;
                    BuildMeshRecord(f, object, mesh);
                  },
                  "The database passed as an argument has not be created yet."},
        ErrorCase{"MaterialBeforeAnyLoad", {},
                  [](TFile3DS& f) {
                    TMaterial3DS material;
                    BuildMaterialRecord(f, 0, material);
                  },
                  "The database passed as an argument has not be created yet."},
        ErrorCase{"MeshFromAMaterialLibrary", Chunk(0x3DAA, {Chunk(0x3D3D, {MeshObject("A", {})})}),
                  [](TFile3DS& f) { f.Objects().MeshAt(0); },
                  "The database passed as an argument is the wrong kind of\rdatabase for this function."},
        ErrorCase{"TriangleObjectNotADirectChild",
                  SceneFile({Chunk(0x4000, {Str("A"), Chunk(0x4700, {F32s({0, 0, 0, 0, 0, 0, 0, 0}), MeshObject("B", {})})})}),
                  [](TFile3DS& f) { f.Objects().MeshAt(0); },
                  "The Name passed to the functions exists but is not the type of object asked for.\r"
                  "For example asking for a mesh object with the GetCameraByName3DS function."},
        ErrorCase{"MaterialIndexBeyondTheCount", SceneFile({MaterialEntry("M")}), [](TFile3DS& f) { f.Materials().MaterialAt(1); },
                  "Invalid index 1."},
        ErrorCase{"NegativeMaterialIndex", SceneFile({MaterialEntry("M")}), [](TFile3DS& f) { f.Materials().MaterialAt(-1); },
                  "Invalid index -1."},
        ErrorCase{"UnknownChunkInAMaterial", SceneFile({MaterialEntry("M", {Chunk(0x1234)})}),
                  [](TFile3DS& f) { f.Materials().MaterialAt(0); }, kInvalidChunk},
        ErrorCase{"FindMaterialReachingABrokenEntry", SceneFile({MaterialEntry("A"), MaterialEntry("B", {Chunk(0xA090)}), MaterialEntry("C")}),
                  [](TFile3DS& f) {
                    // Runs before the raising call, so its result is recorded even though the
                    // lambda then throws.
                    EXPECT_NE(f.Materials().FindMaterial("a"), nullptr) << "found before the broken entry";
                    f.Materials().FindMaterial("c");
                  },
                  kInvalidChunk}),
    CaseName());

}  // namespace
