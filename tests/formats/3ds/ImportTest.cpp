// The import of 3DS meshes into a free form's model: vertices split by smoothing groups, normals,
// texture coordinates, face groups and library materials.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/3ds/Errors3DS.h"
#include "formats/3ds/GL3DSVectorFile.h"
#include "formats/RegisterMeshFormats.h"
#include "mesh/GLBaseMesh.h"
#include "platform/image/Image.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLTextureFile.h"
#include "tests/formats/3ds/CaseName.h"
#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/support/ReaderChecks.h"

namespace {

using namespace fixtures3ds;

const Bytes kTriangle = PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0});

// Registers the mesh formats on every call, so each test can load without its own setup. The bytes
// are read from an in-memory stream. The name is passed along and comes back as the error's place,
// as the assertion test checks.
void Load(TGLBaseMesh& mesh, const Bytes& bytes, const std::string& name = "model.3ds") {
  RegisterMeshFormats();
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  mesh.LoadMeshStream(name, stream);
}

// The tolerance is 1e-5 per component. What follows each check names the failing case, for example
// the corner, when the check sits in a loop.
void ExpectNear(const TAffineVector& actual, const TAffineVector& expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The reference dynamic_cast throws std::bad_cast when the group is not a vertex index list.
// Copying into std::vector lets EXPECT_EQ compare against a braced list.
std::vector<std::int32_t> Indices(const TFaceGroup& group) {
  const auto& list = dynamic_cast<const TFGVertexIndexList&>(group).VertexIndices;
  return {list.begin(), list.end()};
}

// TearDown runs the reader checks on whatever the mesh holds after each test, including after a
// failed load. An empty string means nothing was found.
class Import : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(ReaderFindings(mesh, k3DSReaderChecks), ""); }
  TMeshObject& Object(int index = 0) { return mesh.MeshObjects()[index]; }

  TGLFreeForm mesh;
};

// The normal is +z because the corners (0,0,0), (1,0,0), (0,1,0) give the cross product (1,0,0) x
// (0,1,0) = (0,0,1). With no library, the group has an empty material name, and -1 means no
// lightmap.
TEST_F(Import, OneTriangleGivesOneObjectFacingItsCounterClockwiseSide) {
  Load(mesh, OneTriangleFile());
  ASSERT_EQ(mesh.MeshObjects().Count(), 1);
  EXPECT_EQ(Object().Name, "A");
  EXPECT_EQ(Object().Mode, mdmFaceGroups);
  EXPECT_EQ(Object().Positions.Count(), 3);
  EXPECT_EQ(Object().Positions[1], (TAffineVector{1, 0, 0}));
  EXPECT_TRUE(Object().TexCoords.Empty());
  ASSERT_EQ(Object().FaceGroups.Count(), 1);
  EXPECT_EQ(Object().FaceGroups[0].MaterialName, "");
  EXPECT_EQ(Object().FaceGroups[0].LightMapIndex, -1);
  EXPECT_EQ(Indices(Object().FaceGroups[0]), (std::vector<std::int32_t>{0, 1, 2}));
  for (const TAffineVector& normal : Object().Normals) EXPECT_EQ(normal, (TAffineVector{0, 0, 1}));
}

// The orientation must be set before Load to affect the import. Only the normals are negated; the
// corner order stays 0 1 2.
TEST_F(Import, InvertedOrientationTurnsTheNormalsButNotTheCorners) {
  mesh.SetNormalsOrientation(mnoInvert);
  Load(mesh, OneTriangleFile());
  EXPECT_EQ(Indices(Object().FaceGroups[0]), (std::vector<std::int32_t>{0, 1, 2}));
  for (const TAffineVector& normal : Object().Normals) EXPECT_EQ(normal, (TAffineVector{0, 0, -1}));
}

// Without smoothing, each of the 12 faces gets three corners of its own: 12 x 3 = 36 vertices.
// Face 0 keeps the file's vertices 0, 2, 1. Face 1 keeps vertex 3 and gets the appended copies 8
// and 9 for vertices already used.
TEST_F(Import, CubeWithoutSmoothingGivesEveryFaceItsOwnCorners) {
  Load(mesh, CubeFile());
  EXPECT_EQ(Object().Positions.Count(), 36);
  const std::vector<std::int32_t> corners = Indices(Object().FaceGroups[0]);
  EXPECT_EQ(std::vector<std::int32_t>(corners.begin(), corners.begin() + 6), (std::vector<std::int32_t>{0, 2, 1, 8, 3, 9}))
      << "the first face to use a vertex keeps it";
  // There are two triangles per side, so six corners per side, in the order bottom, top, front,
  // back, left, right.
  const TAffineVector faceNormals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (int corner = 0; corner < 36; ++corner) {
    ExpectNear(Object().Normals[corners[static_cast<std::size_t>(corner)]], faceNormals[corner / 6], "corner " + std::to_string(corner));
  }
}

TEST_F(Import, CubeWithEveryMaskOneKeepsEightVerticesWithAreaWeightedNormals) {
  Load(mesh, CubeFile(std::vector<std::uint32_t>(12, 1)));
  ASSERT_EQ(Object().Positions.Count(), 8);
  const float third = 1 / std::sqrt(3.0f), sixth = 1 / std::sqrt(6.0f);
  // Vertex 0 lies in two triangles of each of its three sides; vertex 1 in one triangle of the
  // bottom and the front and in two of the right side.
  ExpectNear(Object().Normals[0], {-third, -third, -third});
  // The area-weighted sum at vertex 1 is 2(1,0,0) + (0,-1,0) + (0,0,-1) = (2,-1,-1). Its length is
  // √6, which gives (2/√6, -1/√6, -1/√6). Vertex 0 sums to (-2,-2,-2), which has length 2√3.
  ExpectNear(Object().Normals[1], {2 * sixth, -sixth, -sixth});
}

// The fields are the masks of the two faces and the vertex count expected after the import.
struct MaskCase {
  const char* name;
  std::uint32_t first, second;
  int vertices;  // 4 when the shared edge's vertices are shared
};

class SmoothingMasks : public ::testing::TestWithParam<MaskCase> {};

// The two triangles share the edge of vertices 1 and 2. A count of 4 means both kept the shared
// vertices; 6 means the second face got copies of both. In each table pair, the masks either have
// the same lowest set bit or share no bit at all.
TEST_P(SmoothingMasks, ShareVerticesByTheirLowestSetBit) {
  TGLFreeForm mesh;
  Load(mesh, SceneFile({MeshObject("Pair", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}),
                                            FaceArray({0, 1, 2, 2, 1, 3}, {SmoothGroups({GetParam().first, GetParam().second})})})}));
  EXPECT_EQ(mesh.MeshObjects()[0].Positions.Count(), GetParam().vertices);
  EXPECT_EQ(ReaderFindings(mesh, k3DSReaderChecks), "");
}

// HighestBit uses bit 31, the last bit a 32-bit mask holds.
INSTANTIATE_TEST_SUITE_P(Pairs, SmoothingMasks,
                         ::testing::Values(MaskCase{"OneAndThree", 1, 3, 4}, MaskCase{"TwoAndSix", 2, 6, 4},
                                           MaskCase{"TwoAndFour", 2, 4, 6}, MaskCase{"BothZero", 0, 0, 6},
                                           MaskCase{"HighestBit", 0x80000000u, 0x80000000u, 4}),
                         CaseName());

TEST_F(Import, SharedSmoothedNormalsAreTheNormalisedSum) {
  // Two triangles folded along the edge 0-1 at a right angle.
  Load(mesh, SceneFile({MeshObject("Fold", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}),
                                            FaceArray({0, 1, 2, 0, 1, 3}, {SmoothGroups({1, 1})})})}));
  ASSERT_EQ(Object().Positions.Count(), 4);
  // Face 0 has normal (0,0,1) and face 1 has (1,0,0) x (0,0,1) = (0,-1,0), and both have equal
  // area. Vertices 0 and 1 sum to (0,-1,1), which normalises to (0,-1/√2,1/√2). Vertices 2 and 3
  // lie in one face each, so they keep that face's normal.
  const float half = 1 / std::sqrt(2.0f);
  ExpectNear(Object().Normals[0], {0, -half, half});
  ExpectNear(Object().Normals[2], {0, 0, 1});
  ExpectNear(Object().Normals[3], {0, -1, 0});
}

// The second face, 0 2 3, reuses vertices 0 and 2, which get the copies 4 and 5 in corner order.
// Vertex 3 is used first here, so it keeps its index. Each copy takes its source vertex's (u,v)
// with z = 0.
TEST_F(Import, AddedVerticesCarryTheirSourcesTextureCoordinates) {
  Load(mesh, SceneFile({MeshObject("Box", {PointArray({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), TexVerts({0, 0, 1, 0, 1, 1, 0, 1}),
                                           FaceArray({0, 1, 2, 0, 2, 3})})}));
  ASSERT_EQ(Object().Positions.Count(), 6);
  ASSERT_EQ(Object().TexCoords.Count(), 6);
  const std::vector<std::int32_t> corners = Indices(Object().FaceGroups[0]);
  EXPECT_EQ(corners, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 3}));
  EXPECT_EQ(Object().TexCoords[4], (TAffineVector{0, 0, 0}));
  EXPECT_EQ(Object().TexCoords[5], (TAffineVector{1, 1, 0}));
  EXPECT_EQ(Object().TexCoords[3], (TAffineVector{0, 1, 0}));
}

// A file on disk is read in place from its mapping, a stream through a window of its bytes: the
// same model either way, and the same error for a file cut short.
TEST_F(Import, AFileReadInPlaceGivesWhatItsStreamGives) {
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "import-in-place.3ds";
  // The mixed masks make smoothing split some vertices and share others.
  const Bytes whole = CubeFile({1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 0, 3});
  // The same check runs on the whole file and on its first 100 bytes, which are cut short.
  for (const Bytes& bytes : {whole, Bytes(whole.begin(), whole.begin() + 100)}) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    TGLFreeForm streamed;
    std::string streamError, fileError;
    // Errors that are not EMeshError pass out of the test. Both strings stay empty when both loads
    // succeed, so equal strings also cover a clean load.
    try {
      Load(streamed, bytes);
    } catch (const EMeshError& error) {
      streamError = error.what();
    }
    try {
      mesh.LoadMeshFile(path.string());
    } catch (const EMeshError& error) {
      fileError = error.what();
    }
    EXPECT_EQ(streamError, fileError) << bytes.size();
    // Besides the object count, the triangles are compared corner by corner.
    ASSERT_EQ(streamed.MeshObjects().Count(), mesh.MeshObjects().Count()) << bytes.size();
    for (int i = 0; i < mesh.MeshObjects().Count(); ++i) {
      const TAffineVectorList a = streamed.MeshObjects()[i].ExtractTriangles(), b = Object(i).ExtractTriangles();
      ASSERT_EQ(a.Count(), b.Count());
      for (int corner = 0; corner < a.Count(); ++corner) EXPECT_EQ(a[corner], b[corner]);
    }
  }
}

// The first object carries the 0x4010 flag chunk. The second has only two vertices, so its face 0
// 1 1 is degenerate. Only the third becomes a mesh object.
TEST_F(Import, HiddenAndTwoVertexObjectsAddNothing) {
  Load(mesh, SceneFile({MeshObject("Hidden", {kTriangle, FaceArray({0, 1, 2})}, {Chunk(0x4010)}),
                        MeshObject("Two", {PointArray({0, 0, 0, 1, 0, 0}), FaceArray({0, 1, 1})}), MeshObject("Seen", {kTriangle, FaceArray({0, 1, 2})})}));
  ASSERT_EQ(mesh.MeshObjects().Count(), 1);
  EXPECT_EQ(Object().Name, "Seen");
}

TEST_F(Import, NotA3dsFileGivesAnEmptyModelWithoutError) {
  // The chunk id 0x1234 is not the scene file's 0x4D4D.
  Load(mesh, Chunk(0x1234, {Str("hello")}));
  EXPECT_EQ(mesh.MeshObjects().Count(), 0);
}

TEST_F(Import, MaterialGroupsBecomeFaceGroupsWithoutNamesWhenTheMeshHasNoLibrary) {
  Load(mesh, SceneFile({MaterialEntry("Red"), MaterialEntry("Blue"),
                        MeshObject("Two", {kTriangle, FaceArray({0, 1, 2, 0, 2, 1, 1, 2, 0}, {MaterialGroup("red", {2, 0}), MaterialGroup("BLUE", {1, 2})})})}));
  ASSERT_EQ(Object().FaceGroups.Count(), 2);
  EXPECT_EQ(Object().FaceGroups[0].MaterialName, "");
  EXPECT_EQ(Indices(Object().FaceGroups[0]), (std::vector<std::int32_t>{6, 7, 8, 0, 1, 2}));
  EXPECT_EQ(Indices(Object().FaceGroups[1]), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8}));
}

// The mesh has no library here, yet a group with faces that names an absent material still fails.
TEST_F(Import, AGroupNamingNoMaterialIsAnAssertionFailure) {
  try {
    Load(mesh, SceneFile({MeshObject("A", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("Missing", {0})})})}), "star.3ds");
    FAIL() << "no error";
  } catch (const EAssertionFailed& error) {
    // rfind from position 0 is a prefix test: the message must begin with "Assertion failure".
    EXPECT_EQ(std::string(error.what()).rfind("Assertion failure", 0), 0u) << error.what();
    EXPECT_EQ(error.Place(), "star.3ds");
  }
}

struct BadIndexCase {
  const char* name;
  Bytes file;
  const char* message;
};

class BadIndices : public ::testing::TestWithParam<BadIndexCase> {};

TEST_P(BadIndices, EndTheImportWithAClearError) {
  TGLFreeForm mesh;
  try {
    Load(mesh, GetParam().file);
    FAIL() << "no error";
  } catch (const E3DSError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  // The partly built mesh left by the error must still pass the reader checks.
  EXPECT_EQ(ReaderFindings(mesh, k3DSReaderChecks), "");
}

// Each face repeats corners 0 1 2 of kTriangle. Without smoothing, each repeat needs fresh copies
// of all three vertices.
Bytes ManyFlatFaces(int faces) {
  std::vector<std::uint16_t> corners;
  for (int f = 0; f < faces; ++f) corners.insert(corners.end(), {0, 1, 2});
  return SceneFile({MeshObject("Many", {kTriangle, FaceArray(corners)})});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadIndices,
    ::testing::Values(BadIndexCase{"CornerPastTheVertices", SceneFile({MeshObject("A", {kTriangle, FaceArray({0, 1, 3})})}),
                                   "Face 0 of the mesh \"A\" uses vertex 3, but the mesh has 3 vertices."},
                      BadIndexCase{"GroupFacePastTheFaces",
                                   SceneFile({MaterialEntry("M"), MeshObject("A", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("M", {0, 1})})})}),
                                   "The material group \"M\" of the mesh \"A\" lists face 1, but the mesh has 1 faces."}),
    CaseName());

TEST_F(Import, VerticesBeyondWhat16BitCornersReachAreImported) {
  // 30000 faces x 3 = 90000 vertices, past the 65535 that a 16-bit corner can name. The last
  // corner, 89999, is a copy of vertex 2, (0,1,0).
  Load(mesh, ManyFlatFaces(30000));
  EXPECT_EQ(Object().Positions.Count(), 90000);
  EXPECT_EQ(Indices(Object().FaceGroups[0]).back(), 89999);
  EXPECT_EQ(Object().Positions[89999], (TAffineVector{0, 1, 0}));
}

TEST_F(Import, MissingMasksAndTextureVerticesHaveDefaults) {
  Load(mesh, SceneFile({MeshObject("Short", {PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}), TexVerts({0.5f, 0.5f}),
                                             FaceArray({0, 1, 2, 2, 1, 3}, {SmoothGroups({1})})})}));
  EXPECT_EQ(Object().Positions.Count(), 6) << "the face without a mask shares nothing";
  EXPECT_EQ(Object().TexCoords[0], (TAffineVector{0.5f, 0.5f, 0}));
  EXPECT_EQ(Object().TexCoords[3], (TAffineVector{0, 0, 0}));
}

// Found by the fuzzer: sums of tiny faces lost their length in float and came out far from unit.
TEST_F(Import, TinyAndHugeFacesStillGetUnitNormals) {
  // Edges of 1e-10 give cross products near 1e-20, whose squares (1e-40) fall below the smallest
  // normal float. Edges of 1e18 give 1e36, whose squares overflow the float range. Vertex 2 lies
  // only in face 0, whose normal is +z.
  for (float scale : {1e-10f, 1e-12f, 1e18f}) {
    TGLFreeForm scaled;
    Load(scaled, SceneFile({MeshObject("Scaled", {PointArray({0, 0, 0, scale, 0, 0, 0, scale, 0, scale, scale, scale}),
                                                  FaceArray({0, 1, 2, 0, 1, 3}, {SmoothGroups({1, 1})})})}));
    EXPECT_EQ(ReaderFindings(scaled, k3DSReaderChecks), "") << scale;
    EXPECT_NEAR(scaled.MeshObjects()[0].Normals[2].z, 1, 1e-5f) << scale;
  }
}

TEST_F(Import, DegenerateFacesGiveZeroNormals) {
  // All three corners are the same point, so the cross product is zero. The normal stays zero,
  // which the model checks accept.
  Load(mesh, SceneFile({MeshObject("Flat", {PointArray({1, 1, 1, 1, 1, 1, 1, 1, 1}), FaceArray({0, 1, 2})})}));
  for (const TAffineVector& normal : Object().Normals) EXPECT_EQ(normal, (TAffineVector{0, 0, 0}));
}

// Library materials, made only when the base mesh has a library of its own.

class ImportMaterials : public Import {
 protected:
  // The library is attached before each test's load. Without it, no library materials are made.
  void SetUp() override {
    std::filesystem::create_directories(folder);
    mesh.SetMaterialLibrary(&library);
  }
  // Import::TearDown runs its checks while the libraries are still attached. The derived fixture's
  // library is destroyed before the base fixture's mesh, so the mesh drops its pointers first.
  void TearDown() override {
    Import::TearDown();
    mesh.SetMaterialLibrary(nullptr);
    mesh.SetLightmapLibrary(nullptr);
    std::filesystem::remove_all(folder);
  }
  // A single material "Gold", with the given children, is used by the one face of a single
  // triangle.
  Bytes OneMaterialFile(std::initializer_list<Bytes> materialChildren) {
    return SceneFile({MaterialEntry("Gold", materialChildren), MeshObject("A", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("Gold", {0})})})});
  }
  std::string WritePicture(const std::string& name) {
    std::string path = (folder / name).string();
    // A 1x1 RGB picture is saved as a JPEG at quality 90. The full path it returns is what the map
    // chunk names.
    WriteJpegFile(path, Image{1, 1, 3, {255, 200, 0}}, 90);
    return path;
  }
  // A map chunk holds a 0xA300 child with the picture's file name.
  Bytes TextureMap(std::uint16_t id, const std::string& fileName) { return Chunk(id, {Chunk(0xA300, {Str(fileName)})}); }

  TGLMaterialLibrary library;
  // The process id in the folder name keeps concurrent test runs from sharing files.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora-3ds-" + std::to_string(::getpid()));
};

TEST_F(ImportMaterials, ColoursAndShininessComeFromTheFileMaterial) {
  // 51/255 = 0.2 and 204/255 = 0.8 give the ambient and diffuse channels, each with alpha 1. No
  // map chunk is given, so the texture stays disabled.
  Load(mesh, OneMaterialFile({Color24Chunk(0xA010, 51, 0, 0), Color24Chunk(0xA020, 255, 204, 0), Color24Chunk(0xA030, 255, 255, 255),
                              PercentageChunk(0xA040, 25), PercentageChunk(0xA041, 30)}));
  EXPECT_EQ(Object().FaceGroups[0].MaterialName, "Gold");
  TGLLibMaterial* gold = library.LibMaterialByName("Gold");
  ASSERT_NE(gold, nullptr);
  const TGLFaceProperties& front = gold->Material.FrontProperties;
  EXPECT_EQ(front.Ambient.Color(), (TColorVector{0.2f, 0, 0, 1}));
  EXPECT_EQ(front.Diffuse.Color(), (TColorVector{1, 0.8f, 0, 1}));
  EXPECT_EQ(front.Specular.Color(), (TColorVector{0.75f, 0.75f, 0.75f, 0.75f})) << "scaled as a whole by 1 - shininess";
  EXPECT_EQ(front.Shininess, 90) << "(1 - 0.3) * 128 = 89.6";
  EXPECT_TRUE(gold->Material.Texture.Disabled);
}

TEST_F(ImportMaterials, NoShininessGives128AndAnUnscaledSpecular) {
  // With no percentage chunks, the shininess is the full 128 and the specular white keeps its
  // alpha of 1.
  Load(mesh, OneMaterialFile({Color24Chunk(0xA030, 255, 255, 255)}));
  const TGLFaceProperties& front = library.LibMaterialByName("Gold")->Material.FrontProperties;
  EXPECT_EQ(front.Shininess, 128);
  EXPECT_EQ(front.Specular.Color(), (TColorVector{1, 1, 1, 1}));
}

TEST_F(ImportMaterials, ALibraryMaterialOfThatNameIsUsedUnchanged) {
  // A material named Gold already exists. Its shininess of 7 survives the file's 0xA041 chunk, and
  // no second entry is added.
  library.Add("Gold").Material.FrontProperties.Shininess = 7;
  Load(mesh, OneMaterialFile({PercentageChunk(0xA041, 30)}));
  EXPECT_EQ(library.Count(), 1);
  EXPECT_EQ(library.LibMaterialByName("Gold")->Material.FrontProperties.Shininess, 7);
}

TEST_F(ImportMaterials, TextureMapsLoadTheirPictureModulated) {
  const std::string picture = WritePicture("gold.jpg");
  // The 0xA200 map enables the texture in modulate mode and loads its picture.
  Load(mesh, OneMaterialFile({TextureMap(0xA200, picture)}));
  const TGLTexture& texture = library.LibMaterialByName("Gold")->Material.Texture;
  EXPECT_FALSE(texture.Disabled);
  EXPECT_EQ(texture.TextureMode, tmModulate);
  ASSERT_NE(texture.Picture(), nullptr);
}

TEST_F(ImportMaterials, MissingTexturesEndTheImportUnlessSkipped) {
  const std::string missing = (folder / "missing.jpg").string();
  try {
    Load(mesh, OneMaterialFile({TextureMap(0xA200, missing)}));
    FAIL() << "no error";
  } catch (const ETextureError& error) {
    EXPECT_EQ(error.what(), "Could not open file: " + missing);
  }
  // A second model and library start fresh, so nothing from the failed load above carries over.
  // With skipping on, the material is still made, with its texture disabled.
  TGLFreeForm skipping;
  TGLMaterialLibrary other;
  skipping.SetMaterialLibrary(&other);
  skipping.SkipMissingTextures = true;
  Load(skipping, OneMaterialFile({TextureMap(0xA200, missing)}));
  EXPECT_TRUE(other.LibMaterialByName("Gold")->Material.Texture.Disabled);
  // other is destroyed before skipping, so the pointer is cleared first.
  skipping.SetMaterialLibrary(nullptr);
}

TEST_F(ImportMaterials, BlankTextureNamesLoadNothing) {
  // A name of only spaces and tabs loads no picture and raises no error, even without skipping.
  Load(mesh, OneMaterialFile({TextureMap(0xA200, " \t ")}));
  EXPECT_TRUE(library.LibMaterialByName("Gold")->Material.Texture.Disabled);
}

TEST_F(ImportMaterials, SelfIlluminationMapsBecomeLightmapsWithCoordinates) {
  TGLMaterialLibrary lightmaps;
  // The library already holds "first" at index 0, so the lightmap named by the picture's path goes
  // to index 1.
  lightmaps.Add("first");
  mesh.SetLightmapLibrary(&lightmaps);
  const std::string picture = WritePicture("glow.jpg");
  Load(mesh, SceneFile({MaterialEntry("Gold", {TextureMap(0xA33D, picture)}),
                        MeshObject("A", {kTriangle, TexVerts({0, 0, 1, 0, 0, 1}), FaceArray({0, 1, 2}, {MaterialGroup("Gold", {0})})})}));
  EXPECT_EQ(Object().FaceGroups[0].LightMapIndex, 1);
  ASSERT_NE(lightmaps.LibMaterialByName(picture), nullptr);
  EXPECT_FALSE(lightmaps.LibMaterialByName(picture)->Material.Texture.Disabled);
  // The lightmap coordinates come from the texture vertices: vertex 1 has (1,0).
  ASSERT_EQ(Object().LightMapTexCoords.Count(), 3);
  EXPECT_EQ(Object().LightMapTexCoords[1], (TTexPoint{1, 0}));
  // The local lightmaps library dies before the fixture's mesh, so the pointer is dropped here.
  mesh.SetLightmapLibrary(nullptr);
}

// Exporters write material groups with no faces in every object, and one group with an empty
// name and all faces in files without materials. Neither uses a material; a group with faces
// naming a material that is missing still fails the file.
TEST_F(ImportMaterials, GroupsWithoutFacesOrWithoutANameUseNoMaterial) {
  const Bytes gold = MaterialEntry("Gold", {Color24Chunk(0xA020, 255, 204, 0)});
  const Bytes twoFaces = PointArray({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
  struct Case {
    const char* name;
    Bytes file;
    std::vector<std::string> groups;  // material names; none: the import fails
    int libraryMaterials;
  };
  // Case one gives three groups, the two faceless ones with empty names, and only Gold reaches the
  // library. In case two, a nameless group covering every face uses no material. In case three,
  // the missing "Lost" has no faces, so it becomes a nameless group and adds nothing. Case four
  // fails.
  const Case cases[] = {
      {"empty-named group without faces beside a real one",
       SceneFile({gold, MeshObject("A", {twoFaces, FaceArray({0, 1, 2, 1, 3, 2}, {MaterialGroup("", {}), MaterialGroup("Gold", {0, 1})})}),
                  MeshObject("B", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("", {})})})}),
       {"", "Gold", ""}, 1},
      {"one empty-named group with every face and no material",
       SceneFile({MeshObject("A", {twoFaces, FaceArray({0, 1, 2, 1, 3, 2}, {MaterialGroup("", {0, 1})})})}), {""}, 0},
      {"missing material without faces", SceneFile({MeshObject("A", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("Lost", {})})})}),
       {""}, 0},
      {"missing material with faces", SceneFile({MeshObject("A", {kTriangle, FaceArray({0, 1, 2}, {MaterialGroup("Lost", {0})})})}), {}, 0},
  };
  // Each case gets its own model and library, so the group lists and library counts do not carry
  // over.
  for (const Case& c : cases) {
    TGLFreeForm model;
    TGLMaterialLibrary materials;
    model.SetMaterialLibrary(&materials);
    std::vector<std::string> groups;
    try {
      Load(model, c.file);
      for (const TMeshObject& object : model.MeshObjects())
        for (const TFaceGroup& group : object.FaceGroups) groups.push_back(group.MaterialName);
    } catch (const EAssertionFailed&) {
      groups.clear();
    }
    EXPECT_EQ(c.groups, groups) << c.name;
    EXPECT_EQ(c.libraryMaterials, materials.Count()) << c.name;
    model.SetMaterialLibrary(nullptr);
  }
}

TEST_F(ImportMaterials, EveryMaterialGroupNamesItsLibraryMaterial) {
  // The file's materials hold maps. Skipping keeps a picture that cannot be opened from ending the
  // import.
  mesh.SkipMissingTextures = true;
  Load(mesh, EverythingFile());
  ASSERT_EQ(mesh.MeshObjects().Count(), 1) << "the hidden object adds nothing";
  ASSERT_EQ(Object().FaceGroups.Count(), 2);
  EXPECT_EQ(Object().FaceGroups[0].MaterialName, "Red");
  EXPECT_EQ(Object().FaceGroups[1].MaterialName, "blue") << "the group's name, found ignoring case";
  EXPECT_EQ(library.Count(), 2);
  EXPECT_EQ(library.LibMaterialByName("blue")->Material.FrontProperties.Diffuse.Color(), (TColorVector{0, 0, 1, 1}));
}

}  // namespace
