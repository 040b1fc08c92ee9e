#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "mesh/MeshErrors.h"
#include "tests/formats/smd/SmdFixtures.h"
#include "tests/support/ScopedTemp.h"

namespace {

std::string Save(TGLBaseMesh& mesh) {
  std::ostringstream out;
  mesh.SaveToStream("copy.smd", out);
  return out.str();
}

TEST(SmdWriter, WritesTheFormatsLinesInOrder) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("skin.bmp", 1)));
  actor.Skeleton().RootBones[0].Name = "say \"hi\"";
  const std::string expected =
      "version 1\nnodes\n"
      "  0 \"say \"\"hi\"\"\"  -1\n"
      "  1 \"child\"   0\n"
      "end\nskeleton\ntime 0\n"
      "  0 1.000000 2.000000 3.000000 0.000000 0.000000 0.000000\n"
      "  1 0.000000 1.000000 0.000000 0.500000 0.000000 0.000000\n"
      "end\ntriangles\nskin.bmp\n"
      "  1 0.0000 0.0000 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000\n"
      "  1 0.0000 1.0000 0.0000 0.0000 0.0000 1.0000 1.0000 0.0000\n"
      "  1 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 0.0000 1.0000\n"
      "end\n";
  EXPECT_EQ(expected, Save(actor));
}

TEST(SmdWriter, WritesPointsUnderADecimalCommaLocaleAndReadsBackTheSameModel) {
  TGLActor original;
  LoadSmd(original, SmdModel(SmdTriangle("A", 1, 0.25f) + SmdTriangle("B", 0, -1.5f)));
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                     std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  const std::string text = Save(original);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) std::cout << "no decimal-comma locale installed: the comma replacement is not exercised\n";
  EXPECT_EQ(std::string::npos, text.find(','));
  TGLActor copy;
  LoadSmd(copy, text);
  const TMeshObject& a = original.MeshObjects()[0];
  const TMeshObject& b = copy.MeshObjects()[0];
  ASSERT_EQ(a.Positions.Count(), b.Positions.Count());
  for (int i = 0; i < a.Positions.Count(); ++i) {
    EXPECT_EQ(a.Positions[i], b.Positions[i]);
    EXPECT_EQ(a.Normals[i], b.Normals[i]);
  }
  EXPECT_EQ(a.FaceGroups.Count(), b.FaceGroups.Count());
  EXPECT_EQ(original.Skeleton().BoneCount(), copy.Skeleton().BoneCount());
}

TEST(SmdWriter, SavingToAFileReplacesItWholeAndLeavesOtherThingsAlone) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("skin.bmp", 1)));
  test_support::ScopedTempFolder folder("velmora-smd-save");
  const std::string file = folder.Path() + "/copy.smd";
  std::ofstream(file) << "an older model";
  actor.SaveToFile(file);
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), Save(actor));

  const std::string fifo = folder.Path() + "/pipe.smd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  try {
    actor.SaveToFile(fifo);
    ADD_FAILURE() << "a FIFO was written";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + fifo + "\": is not a regular file; it was left alone");
    EXPECT_EQ(error.Place(), fifo);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary left";
}

// Each bone as "id name parent-id", depth-first.
std::vector<std::string> Bones(const TSkeletonBoneList& list, std::int32_t parentID = -1) {
  std::vector<std::string> bones;
  for (int i = 0; i < list.Count(); ++i) {
    bones.push_back(std::to_string(list[i].BoneID) + " " + list[i].Name + " " + std::to_string(parentID));
    for (const std::string& child : Bones(list[i], list[i].BoneID)) bones.push_back(child);
  }
  return bones;
}

// A save writes what reads back as the same triangles and bones, or fails before writing.
TEST(SmdWriter, ASavedModelReadsBackWithItsTrianglesAndBonesOrIsRefused) {
  const std::string twoBones = SmdModel(SmdTriangle("A", 1, 0.25f) + SmdTriangle("B", 0, -1.5f));
  struct Case {
    const char* name;
    std::function<void(TGLBaseMesh&)> build;
    std::string error;  // empty: saved
  };
  const Case cases[] = {
      {"actor with frames", [&](TGLBaseMesh& mesh) { LoadSmd(mesh, twoBones); }, ""},
      {"model without frames",
       [&](TGLBaseMesh& mesh) {
         LoadSmd(mesh, twoBones);
         mesh.Skeleton().Frames.Clear();
       },
       ""},
      {"free form",
       [](TGLBaseMesh& mesh) {
         TMeshObject& object = mesh.MeshObjects().AddNew<TMeshObject>();
         object.Name = "star";
         object.Mode = mdmFaceGroups;
         auto& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
         for (const TAffineVector& p : {TAffineVector{0, 0, 0}, TAffineVector{1, 0, 0}, TAffineVector{0, 1, 0}}) {
           object.Normals.Add({0, 0, 1});
           group.Add(object.Positions.Add(p));
         }
       },
       "SMD holds skeletal models only; mesh object 0 (\"star\") has no bones"},
      {"vertex on a missing bone",
       [&](TGLBaseMesh& mesh) {
         LoadSmd(mesh, twoBones);
         dynamic_cast<TSkeletonMeshObject&>(mesh.MeshObjects()[0]).VerticesBonesWeights(0, 0).BoneID = 9;
       },
       "Vertex 0 of mesh object 0 (\"\") is bound to bone 9, which the skeleton does not have"},
      {"bone id past the bone count",
       [&](TGLBaseMesh& mesh) {
         LoadSmd(mesh, twoBones);
         mesh.Skeleton().RootBones[0][0].BoneID = 5;
       },
       "Bone 5 (\"child\") has an id outside 0 to 1, which SMD frames cannot hold"},
  };
  for (const Case& c : cases) {
    TGLFreeForm original;
    c.build(original);
    std::string text;
    try {
      text = Save(original);
      EXPECT_EQ("", c.error) << c.name;
    } catch (const EMeshError& error) {
      EXPECT_EQ(c.error, error.what()) << c.name;
      continue;
    }
    TGLFreeForm copy;
    LoadSmd(copy, text);
    EXPECT_EQ(Bones(original.Skeleton().RootBones), Bones(copy.Skeleton().RootBones)) << c.name;
    ASSERT_EQ(1, copy.MeshObjects().Count()) << c.name;
    const TAffineVectorList before = original.MeshObjects()[0].ExtractTriangles();
    const TAffineVectorList after = copy.MeshObjects()[0].ExtractTriangles();
    ASSERT_EQ(before.Count(), after.Count()) << c.name;
    for (int i = 0; i < before.Count(); ++i)
      for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(before[i][axis], after[i][axis], 1e-4f) << c.name;
  }
}

}  // namespace
