/*
 * Checks mesh models from end to end: the registry that maps file extensions to readers, the load
 * and add paths with auto scaling and centring, links to material libraries, and vertex sharing in
 * skeleton mesh objects. Most tests load through TestFormat, whose Read hook the fixture sets to a
 * writer of one known triangle; tests may wrap or replace that hook. TearDown clears the hook so
 * that no test keeps another test's reader. The FindOrAddVertex tests hold its index to a plain
 * first-match scan, including after the public vertex lists are written directly. The last tests
 * cover triangle counts for face group primitives and owner links.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLScene.h"
#include "tests/mesh/TestFormat.h"

namespace {

class MeshModel : public ::testing::Test {
 protected:
  void SetUp() override {
    TestFormat::Register();
    // Whatever the stream holds, each load through the fixture gives one mesh object with face
    // group A and these three corners; the extents are listed in the auto-scaling test.
    TestFormat::Read = [](TVectorFile& reader, std::istream&) {
      AddTriangle(reader.Owner(), "A", {1, 2, 3}, {-4, 5, 6}, {7, -8, 9});
    };
  }
  void TearDown() override { TestFormat::Read = nullptr; }

  // The stream is empty because the test reader ignores it; only the extension of the name selects
  // the format.
  void Load(TGLBaseMesh& mesh, const std::string& name = "model.testmesh") {
    std::istringstream stream;
    mesh.LoadMeshStream(name, stream);
  }

  TGLScene scene;
};

TEST(MeshFormatRegistry, FindsTheNewestEntryForTheExtensionInAnyCase) {
  TestFormat::Register();
  const auto second = [](TMeshModel& owner) -> std::unique_ptr<TVectorFile> {
    return std::make_unique<TestVectorFile>(owner);
  };
  RegisterMeshFormat("TwiceMesh", "first", CreateVectorFile<TestVectorFile>);
  RegisterMeshFormat("twicemesh", "second", second);
  // The dotted folder b.c is ignored, the extension is matched without regard to case, and the
  // later of two registrations for one extension wins.
  EXPECT_EQ(second, FindMeshFormat("/a/b.c/model.TWICEMESH"));
  // The registry keeps each extension with the case used when it was registered.
  EXPECT_EQ("twicemesh", MeshFormats().back().Extension);
  EXPECT_EQ(CreateVectorFile<TestVectorFile>, FindMeshFormat("x.TestMesh"));
}

TEST(MeshFormatRegistry, ABackslashEndsAFolderNameWhereTheSystemSeparatesWithIt) {
  const bool backslashSeparates = std::filesystem::path::preferred_separator == '\\';
  // Where backslash separates folders, the last component, star, has no extension; elsewhere the
  // whole string is one name, and its extension is everything after the last dot.
  EXPECT_EQ(backslashSeparates ? "" : "old\\star", MeshFileExtension("D:\\models.old\\star"));
  EXPECT_EQ("3ds", MeshFileExtension("D:\\models.old\\star.3ds"));
}

TEST(MeshFormatRegistry, UnknownExtensionsNameTheExtensionAsWritten) {
  struct Case {
    const char* fileName;
    const char* message;
  };
  // The message keeps the extension's case, and the suggested unit name uses it in capitals; with
  // no extension, both are empty. Place gives the file name as passed.
  const Case cases[] = {
      {"/models/star.Obj",
       "Unknown file extension (Obj), maybe you forgot to add the support unit to your uses? (GLFileOBJ?)"},
      {"/models/star", "Unknown file extension (), maybe you forgot to add the support unit to your uses? (GLFile?)"},
      {"/models.old/star",
       "Unknown file extension (), maybe you forgot to add the support unit to your uses? (GLFile?)"},
  };
  for (const Case& c : cases) {
    try {
      FindMeshFormat(c.fileName);
      ADD_FAILURE() << c.fileName;
    } catch (const EInvalidVectorFile& error) {
      EXPECT_STREQ(c.message, error.what());
      EXPECT_EQ(c.fileName, error.Place());
    }
  }
}

TEST_F(MeshModel, LoadingReplacesTheModelAndHandsTheReaderItsNameAndOrientation) {
  TGLFreeForm mesh;
  mesh.SetNormalsOrientation(mnoInvert);
  std::string sourceName;
  TMeshNormalsOrientation orientation = mnoDefault;
  auto fill = TestFormat::Read;
  // The wrapper records what the reader was handed and then delegates to the fixture's writer.
  TestFormat::Read = [&](TVectorFile& reader, std::istream& stream) {
    sourceName = reader.SourceName();
    orientation = reader.NormalsOrientation();
    fill(reader, stream);
  };
  Load(mesh, "/full/path/Star.TestMesh");
  // Loading twice still leaves one object, because each load clears the model before reading; the
  // reader sees the full path as passed and the mesh's own normals orientation.
  Load(mesh, "/full/path/Star.TestMesh");
  EXPECT_EQ("/full/path/Star.TestMesh", sourceName);
  EXPECT_EQ(mnoInvert, orientation);
  ASSERT_EQ(1, mesh.MeshObjects().Count());
  EXPECT_EQ(3, mesh.MeshObjects()[0].Positions.Count());
}

TEST_F(MeshModel, AnEmptyNameLeavesThePreviousModel) {
  TGLFreeForm mesh;
  Load(mesh);
  // An empty name is ignored by both the stream load and the file load, so the first model stays.
  Load(mesh, "");
  mesh.LoadMeshFile("");
  EXPECT_EQ(1, mesh.MeshObjects().Count());
}

TEST_F(MeshModel, AMissingFileFailsBeforeAnythingIsCleared) {
  TGLFreeForm mesh;
  Load(mesh);
  try {
    // The missing file is detected before the model is cleared, so its one object survives.
    mesh.LoadMeshFile("/no/such/dir/stripe.smd");
    FAIL();
  } catch (const EFOpenError& error) {
    EXPECT_STREQ("File not found: \"/no/such/dir/stripe.smd\"", error.what());
  }
  EXPECT_EQ(1, mesh.MeshObjects().Count());
}

TEST_F(MeshModel, AnUnknownExtensionFailsAfterTheModelWasCleared) {
  TGLActor actor;
  Load(actor);
  actor.Skeleton().RootBones.AddBone(0, "root");
  actor.Skeleton().Frames.AddNew();
  // An unknown extension is detected only after clearing, which also empties the actor's bones and
  // skeleton frames.
  EXPECT_THROW(Load(actor, "stripe.xyz"), EInvalidVectorFile);
  EXPECT_EQ(0, actor.MeshObjects().Count());
  EXPECT_EQ(0, actor.Skeleton().BoneCount());
  EXPECT_EQ(0, actor.Skeleton().Frames.Count());
}

TEST_F(MeshModel, AReaderErrorKeepsWhatWasReadAndSkipsTheAfterLoadSteps) {
  TGLFreeForm& mesh = scene.Objects().AddNewChild<TGLFreeForm>();
  mesh.SetAutoScaling({2, 2, 2, 1});
  bool updatingWhileReading = false;
  // The reader adds a triangle and then throws, so the test can see both the scene's update state
  // and what survives.
  TestFormat::Read = [&](TVectorFile& reader, std::istream&) {
    updatingWhileReading = scene.IsUpdating();
    AddTriangle(reader.Owner(), "A", {1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    throw EMeshError("broken");
  };
  EXPECT_THROW(Load(mesh), EMeshError);
  EXPECT_TRUE(updatingWhileReading);
  // The update bracket is closed even though the reader threw.
  EXPECT_FALSE(scene.IsUpdating());
  ASSERT_EQ(1, mesh.MeshObjects().Count());
  // (3, 3, 3) is unscaled, so the auto scaling by 2 was skipped after the error.
  EXPECT_EQ((TAffineVector{3, 3, 3}), mesh.MeshObjects()[0].Positions[2]);
}

TEST_F(MeshModel, AutoScalingAndCenteringMovePositionsOnlyWhenAsked) {
  struct Case {
    const char* name;
    TVector scaling;
    TMeshAutoCenterings centering;
    TAffineVector first;  // where (1, 2, 3) ends up; extents x -4..7, y -8..5, z 3..9
  };
  // The box centre is 1.5 on x and 6 on z. The barycentre of the three corners is (4/3, -1/3, 6),
  // and with that flag y and z move too. After scaling by 2, y spans -16 to 10, with centre -3, so
  // 4 becomes 7.
  const Case cases[] = {
      {"defaults", {1, 1, 1, 1}, 0, {1, 2, 3}},
      {"scale", {2, -1, 0.5f, 1}, 0, {2, -2, 1.5f}},
      {"center x and z", {1, 1, 1, 1}, macCenterX | macCenterZ, {1 - 1.5f, 2, 3 - 6}},
      {"barycenter", {1, 1, 1, 1}, macUseBarycenter | macCenterX, {1 - 4 / 3.0f, 2 + 1 / 3.0f, 3 - 6}},
      {"scale then center", {2, 2, 2, 1}, macCenterY, {2, 4 + 3, 6}},
  };
  for (const Case& c : cases) {
    TGLFreeForm mesh;
    mesh.SetAutoScaling(c.scaling);
    mesh.SetAutoCentering(c.centering);
    Load(mesh);
    const TAffineVector p = mesh.MeshObjects()[0].Positions[0];
    EXPECT_FLOAT_EQ(c.first.x, p.x) << c.name;
    EXPECT_FLOAT_EQ(c.first.y, p.y) << c.name;
    EXPECT_FLOAT_EQ(c.first.z, p.z) << c.name;
    // Normals stay (0, 0, 1) in every case, even under the negative and uneven scale.
    EXPECT_EQ((TAffineVector{0, 0, 1}), mesh.MeshObjects()[0].Normals[0]) << c.name;
  }
}

TEST_F(MeshModel, AddingReadsIntoTheModelWithoutScalingIt) {
  TGLFreeForm mesh;
  mesh.SetAutoScaling({2, 2, 2, 1});
  Load(mesh);
  std::istringstream stream;
  // An added model is appended as a second object and stays as read, while the first keeps its
  // load-time scale of 2.
  mesh.AddMeshStream("more.testmesh", stream);
  ASSERT_EQ(2, mesh.MeshObjects().Count());
  EXPECT_EQ((TAffineVector{2, 4, 6}), mesh.MeshObjects()[0].Positions[0]);
  EXPECT_EQ((TAffineVector{1, 2, 3}), mesh.MeshObjects()[1].Positions[0]);
}

TEST_F(MeshModel, HalfExtentsAreTheLargerMagnitudePerAxisUntilTheStructureChanges) {
  TGLFreeForm mesh;
  // An empty mesh reports 1e30 for each half extent.
  EXPECT_EQ(1e30f, mesh.AxisAlignedDimensionsUnscaled().x);
  Load(mesh);
  const TVector half = mesh.AxisAlignedDimensionsUnscaled();
  // Per axis, the larger magnitude of minimum and maximum: x max(4, 7) = 7, y max(8, 5) = 8, z 9.
  EXPECT_EQ((TAffineVector{7, 8, 9}), (TAffineVector{half.x, half.y, half.z}));
  mesh.MeshObjects()[0].Positions[0] = {100, 0, 0};
  // The value is cached, so a direct write does not change it until StructureChanged.
  EXPECT_EQ(7, mesh.AxisAlignedDimensionsUnscaled().x);
  mesh.StructureChanged();
  EXPECT_EQ(100, mesh.AxisAlignedDimensionsUnscaled().x);
}

TEST_F(MeshModel, MaterialCachesFollowTheOwnLibraryByExactName) {
  TGLMaterialLibrary library;
  TGLLibMaterial& a = library.Add("A");
  TGLFreeForm mesh;
  Load(mesh);
  AddTriangle(mesh, "a", {}, {}, {});
  AddTriangle(mesh, "", {}, {}, {});
  mesh.SetMaterialLibrary(&library);
  // The face groups are named A, a and empty, in that order; only the exact-case A finds a library
  // material.
  mesh.PrepareMaterialLibraryCache();
  EXPECT_EQ(&a, mesh.MeshObjects()[0].FaceGroups[0].MaterialCache);
  EXPECT_EQ(nullptr, mesh.MeshObjects()[1].FaceGroups[0].MaterialCache);
  EXPECT_EQ(nullptr, mesh.MeshObjects()[2].FaceGroups[0].MaterialCache);
  // Turning mesh materials off drops the prepared caches.
  mesh.SetUseMeshMaterials(false);
  EXPECT_FALSE(mesh.MaterialLibraryCachesPrepared());
  EXPECT_EQ(nullptr, mesh.MeshObjects()[0].FaceGroups[0].MaterialCache);
}

TEST_F(MeshModel, TheOwnLibraryAndTheMaterialsLibraryAreIndependentAndWatched) {
  TGLFreeForm mesh;
  auto own = std::make_unique<TGLMaterialLibrary>();
  TGLMaterialLibrary forMaterial;
  // The material's library and the mesh's own library are separate links.
  mesh.Material.SetMaterialLibrary(&forMaterial);
  EXPECT_EQ(nullptr, mesh.MaterialLibrary());
  mesh.SetMaterialLibrary(own.get());
  mesh.SetLightmapLibrary(own.get());
  EXPECT_EQ(&forMaterial, mesh.Material.MaterialLibrary());
  // Destroying the library clears both the material link and the lightmap link of the mesh.
  own.reset();
  EXPECT_EQ(nullptr, mesh.MaterialLibrary());
  EXPECT_EQ(nullptr, mesh.LightmapLibrary());
}

TEST_F(MeshModel, PropertyChangesMarkTheStructureChangedOnlyWhenTheyChangeSomething) {
  TGLFreeForm& mesh = scene.Objects().AddNewChild<TGLFreeForm>();
  TGLMaterialLibrary library;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool changes;
  };
  // The cases run in order on one mesh, so each "same" case repeats the value that the case before
  // it set.
  const Case cases[] = {
      {"same orientation", [&] { mesh.SetNormalsOrientation(mnoDefault); }, false},
      {"new orientation", [&] { mesh.SetNormalsOrientation(mnoInvert); }, true},
      {"new library", [&] { mesh.SetMaterialLibrary(&library); }, true},
      {"same library", [&] { mesh.SetMaterialLibrary(&library); }, false},
      {"same use", [&] { mesh.SetUseMeshMaterials(true); }, false},
      {"new use", [&] { mesh.SetUseMeshMaterials(false); }, true},
      {"new lightmaps", [&] { mesh.SetLightmapLibrary(&library); }, true},
  };
  for (const Case& c : cases) {
    scene.ClearChanged();
    c.change();
    EXPECT_EQ(c.changes, scene.Changed()) << c.name;
  }
}

TEST(FindOrAddVertex, SharesOnlyBitIdenticalVerticesOfTheSameBone) {
  TSkeletonMeshObject object;
  struct Case {
    const char* name;
    std::int32_t bone;
    TAffineVector position, normal;
    int expected;
  };
  // The normal's -0.0 compares equal to 0.0 but differs in its bits, so it gets a new vertex; a
  // different bone with the same position and normal does too.
  const Case cases[] = {
      {"first", 0, {1, 2, 3}, {0, 0, 1}, 0},
      {"same", 0, {1, 2, 3}, {0, 0, 1}, 0},
      {"other bone", 1, {1, 2, 3}, {0, 0, 1}, 1},
      {"negative zero", 0, {1, 2, 3}, {0, -0.0f, 1}, 2},
      {"other normal", 0, {1, 2, 3}, {0, 1, 0}, 3},
      {"first again", 0, {1, 2, 3}, {0, 0, 1}, 0},
      {"other bone again", 1, {1, 2, 3}, {0, 0, 1}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, object.FindOrAddVertex(c.bone, c.position, c.normal)) << c.name;
  EXPECT_EQ(1, object.BonesPerVertex());
  EXPECT_EQ(4, object.VerticeBoneWeightCount());
  EXPECT_EQ(17, object.VerticeBoneWeightCapacity());  // the first vertex grew it to 1 + 16
  EXPECT_EQ((TVertexBoneWeight{1, 1.0f}), object.VerticesBonesWeights(1, 0));
}

// The index must answer exactly as the first-match scan over the vertices would, also after the
// table grew many times and with values that compare equal but differ in their bits.
TEST(FindOrAddVertex, AnswersLikeTheFirstMatchScan) {
  struct Vertex {
    std::int32_t bone;
    TAffineVector position, normal;
  };
  const auto same = [](const TAffineVector& a, const TAffineVector& b) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
  };
  // Both zeros and a tiny value make equal-but-bit-different pairs common, and a fixed seed makes
  // failures repeat; 20000 calls grow the table many times.
  const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, 1e-30f};
  std::mt19937 random(11);
  const auto pick = [&] { return values[random() % 5]; };
  TSkeletonMeshObject object;
  std::vector<Vertex> scanned;
  for (int i = 0; i < 20000; ++i) {
    const Vertex v{static_cast<std::int32_t>(random() % 3), {pick(), pick(), pick()}, {pick(), 0, pick()}};
    int expected = -1;
    // The reference answer: the first earlier vertex that matches in bone and in every bit of
    // position and normal, or else the next new index.
    for (std::size_t k = 0; k < scanned.size() && expected < 0; ++k)
      if (scanned[k].bone == v.bone && same(scanned[k].position, v.position) && same(scanned[k].normal, v.normal))
        expected = static_cast<int>(k);
    if (expected < 0) {
      expected = static_cast<int>(scanned.size());
      scanned.push_back(v);
    }
    ASSERT_EQ(expected, object.FindOrAddVertex(v.bone, v.position, v.normal)) << "call " << i;
  }
  // The object ends up holding exactly the distinct vertices.
  EXPECT_EQ(static_cast<int>(scanned.size()), object.Positions.Count());
}

TEST(FindOrAddVertex, WithTwoBonesPerVertexTheFirstWeightMustBeOne) {
  TSkeletonMeshObject object;
  EXPECT_EQ(0, object.FindOrAddVertex(3, {1, 1, 1}, {0, 1, 0}));
  object.SetBonesPerVertex(2);
  // Switching to two bones per vertex keeps the first slot at bone 3 with weight 1, so the same
  // vertex still matches.
  EXPECT_EQ((TVertexBoneWeight{3, 1.0f}), object.VerticesBonesWeights(0, 0));
  EXPECT_EQ(0, object.FindOrAddVertex(3, {1, 1, 1}, {0, 1, 0}));
  object.VerticesBonesWeights(0, 0).Weight = 0.5f;
  // Once the first weight is 0.5, the vertex no longer matches, and a second vertex is added.
  EXPECT_EQ(1, object.FindOrAddVertex(3, {1, 1, 1}, {0, 1, 0}));
}

// The lists are public: every way to change a vertex outside FindOrAddVertex must reach its
// index, or the lookup answers from the old vertices.
TEST(FindOrAddVertex, FollowsVerticesWrittenDirectly) {
  struct Case {
    const char* name;
    std::function<void(TSkeletonMeshObject&)> write;
    std::int32_t bone;
    TAffineVector position, normal;
  };
  // Each case changes vertex 0 by a different route. Looking up the new values must find index 0,
  // and the old (1, 0, 0) must now be added as index 2; in the whole-list case, (2, 0, 0) stays at
  // index 1.
  const Case cases[] = {
      {"position", [](TSkeletonMeshObject& o) { o.Positions[0] = {7, 7, 7}; }, 0, {7, 7, 7}, {0, 0, 1}},
      {"normal", [](TSkeletonMeshObject& o) { o.Normals[0] = {0, 1, 0}; }, 0, {1, 0, 0}, {0, 1, 0}},
      {"bone", [](TSkeletonMeshObject& o) { o.VerticesBonesWeights(0, 0).BoneID = 4; }, 4, {1, 0, 0}, {0, 0, 1}},
      {"storage", [](TSkeletonMeshObject& o) { o.Positions.Data()[0] = {7, 7, 7}; }, 0, {7, 7, 7}, {0, 0, 1}},
      {"loop", [](TSkeletonMeshObject& o) { for (TAffineVector& p : o.Positions) p.y = 7; }, 0, {1, 7, 0}, {0, 0, 1}},
      {"whole list",
       [](TSkeletonMeshObject& o) {
         TAffineVectorList other;
         other.Add({7, 7, 7});
         other.Add({2, 0, 0});
         o.Positions = other;
       },
       0, {7, 7, 7}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    TSkeletonMeshObject object;
    object.FindOrAddVertex(0, {1, 0, 0}, {0, 0, 1});
    object.FindOrAddVertex(0, {2, 0, 0}, {0, 0, 1});
    c.write(object);
    EXPECT_EQ(0, object.FindOrAddVertex(c.bone, c.position, c.normal)) << c.name;
    EXPECT_EQ(2, object.FindOrAddVertex(0, {1, 0, 0}, {0, 0, 1})) << c.name << ": the old vertex is gone";
  }
}

TEST(FindOrAddVertex, FindsVerticesMovedOrAddedBehindItsBack) {
  TSkeletonMeshObject object;
  object.FindOrAddVertex(0, {1, 0, 0}, {0, 0, 1});
  // Translate moves vertex 0 to (2, 0, 0), and the lookup must find it there.
  object.Translate({1, 0, 0});
  EXPECT_EQ(0, object.FindOrAddVertex(0, {2, 0, 0}, {0, 0, 1}));
  object.Clear();
  // After Clear, the next vertex starts again at index 0.
  EXPECT_EQ(0, object.FindOrAddVertex(0, {5, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(1, object.Positions.Count());
}

TEST(SkeletonMeshObject, ResizingTheWeightTableKeepsTheOverlap) {
  TSkeletonMeshObject object;
  object.SetBonesPerVertex(3);
  object.SetVerticeBoneWeightCount(2);
  for (int v = 0; v < 2; ++v)
    for (int s = 0; s < 3; ++s) object.VerticesBonesWeights(v, s) = {v * 10 + s, 0.25f * static_cast<float>(s)};
  object.SetBonesPerVertex(2);
  // Shrinking to two bones per vertex keeps each vertex's first two slots, and growing to 40
  // vertices gives a capacity of 40 + 16 = 56.
  object.SetVerticeBoneWeightCount(40);
  EXPECT_EQ(56, object.VerticeBoneWeightCapacity());
  EXPECT_EQ((TVertexBoneWeight{11, 0.25f}), object.VerticesBonesWeights(1, 1));
  EXPECT_EQ((TVertexBoneWeight{10, 0}), object.VerticesBonesWeights(1, 0));
}

TEST(FaceGroupTriangles, EachPrimitiveGivesItsTriangleCount) {
  struct Case {
    TFaceGroupPrimitive primitive;
    int indices;
    int triangles;
  };
  // Seven triangle indices give 2 triangles, with the extra index ignored; strips and fans of 5
  // give 3; 9 quad indices give 2 quads, which are 4 triangles; a strip of 1 gives none.
  const Case cases[] = {{fgpTriangles, 7, 2}, {fgpFlatTriangles, 6, 2}, {fgpTriangleStrip, 5, 3},
                        {fgpTriangleFan, 5, 3}, {fgpQuads, 9, 4},        {fgpTriangleStrip, 1, 0}};
  for (const Case& c : cases) {
    TMeshObject object;
    object.Mode = mdmFaceGroups;
    for (int i = 0; i < c.indices; ++i) object.Positions.Add({static_cast<float>(i), 0, 0});
    auto& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
    group.Mode = c.primitive;
    for (int i = 0; i < c.indices; ++i) group.Add(i);
    EXPECT_EQ(c.triangles, object.TriangleCount()) << FaceGroupPrimitiveName(c.primitive);
    // ExtractTriangles returns three corners for each triangle.
    EXPECT_EQ(3 * c.triangles, object.ExtractTriangles().Count()) << FaceGroupPrimitiveName(c.primitive);
  }
}

TEST(FaceGroupTriangles, ReversingACornerListKeepsEachCornersNormalAndTexture) {
  TMeshObject object;
  auto& group = object.FaceGroups.AddNew<TFGVertexNormalTexIndexList>();
  group.Add(0, 5, 9);
  group.Add(1, 6, 8);
  group.Add(2, 7, 7);
  // Reverse moves whole corners, so (2, 7, 7) comes first and the old first corner's texture index
  // 9 ends up last.
  group.Reverse();
  EXPECT_EQ(2, group.VertexIndices[0]);
  EXPECT_EQ(7, group.NormalIndices[0]);
  EXPECT_EQ(7, group.TexCoordIndices[0]);
  EXPECT_EQ(9, group.TexCoordIndices[2]);
}

TEST(OwnedLists, ItemsKnowTheirOwnerUntilExtracted) {
  TGLFreeForm mesh;
  TMeshObject& object = mesh.MeshObjects().AddNew<TSkeletonMeshObject>();
  TFaceGroup& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
  EXPECT_EQ(&mesh.MeshObjects(), object.Owner());
  EXPECT_EQ(&mesh, object.Owner()->Owner());
  EXPECT_EQ(&object, group.MeshObject());
  // Extract removes the group and returns it with no owner.
  auto freed = object.FaceGroups.Extract(group);
  EXPECT_EQ(nullptr, freed->Owner());
  EXPECT_EQ(0, object.FaceGroups.Count());
}

}  // namespace
