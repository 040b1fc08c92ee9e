/*
 * Tests for the SMD writer: a loaded actor is saved to text, which is checked line by line,
 * checked for locale-independent numbers, written over an existing file while a FIFO is refused,
 * and finally run through a table of models that must either read back equal or be refused with a
 * precise message. Each test builds its model with `LoadSmd` from the fixture helpers, and `Save`
 * is the single path to the writer's stream output. The helpers `Bones`, `Frames` and
 * `TriangleMaterials` flatten a model into comparable lists, so the round trip is judged on
 * content rather than on object layout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "tests/formats/smd/SmdFixtures.h"
#include "tests/support/ScopedTemp.h"

namespace {

// The name passed to `SaveToStream` only labels the output; the text stays in memory, so tests can
// compare whole files as strings.
std::string Save(TGLBaseMesh& mesh) {
  std::ostringstream out;
  mesh.SaveToStream("copy.smd", out);
  return out.str();
}

TEST(SmdWriter, WritesTheFormatsLinesInOrder) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("skin.bmp", 1)));
  // Embedded quotes in a bone name must be written doubled, as the expected node line shows: `say
  // "hi"` becomes `"say ""hi"""` between the outer quotes.
  actor.Skeleton().RootBones[0].Name = "say \"hi\"";
  // Skeleton lines use six decimals and triangle corner lines four. Each corner line starts with
  // bone 1, the bone given to `SmdTriangle`.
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
  // The string returned by `setlocale` can be overwritten by the next call, so it is copied before
  // the locale is switched.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  // The French locale is tried only when the German one is missing; either one prints numbers with
  // a decimal comma under printf-style formatting.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                     std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  const std::string text = Save(original);
  // The locale is restored straight after saving, so only the writer runs under the comma locale
  // and later tests see the old setting.
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Without such a locale the test still runs and passes, but it then proves nothing about comma
  // replacement.
  if (!comma) std::cout << "no decimal-comma locale installed: the comma replacement is not exercised\n";
  // Material names "A" and "B" hold no commas, so any comma in the text would have to come from a
  // number.
  EXPECT_EQ(std::string::npos, text.find(','));
  TGLActor copy;
  LoadSmd(copy, text);
  const TMeshObject& a = original.MeshObjects()[0];
  const TMeshObject& b = copy.MeshObjects()[0];
  ASSERT_EQ(a.Positions.Count(), b.Positions.Count());
  for (int i = 0; i < a.Positions.Count(); ++i) {
    // Exact equality is required here, unlike the 1e-4 tolerance in the table test below.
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
  // The file must afterwards equal the stream output exactly, so neither leftover old text nor
  // text appended after it would pass.
  std::ofstream(file) << "an older model";
  actor.SaveToFile(file);
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), Save(actor));

  const std::string fifo = folder.Path() + "/pipe.smd";
  // A FIFO lets the test check that a path that is not a regular file is refused; opening it for
  // writing could otherwise block with no reader.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  try {
    actor.SaveToFile(fifo);
    // Reached only when `SaveToFile` returns without throwing; any exception other than
    // `EFOpenError` escapes and fails the test.
    ADD_FAILURE() << "a FIFO was written";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + fifo + "\": is a pipe, not a file; it was left alone");
    EXPECT_EQ(error.Place(), fifo);
  }
  // The pipe must still be a FIFO, not a regular file swapped in its place.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  // The folder must hold only `copy.smd` and `pipe.smd`; a temporary left by either save would
  // make the count 3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary left";
}

// Each bone as "id name parent-id", depth-first.
std::vector<std::string> Bones(const TSkeletonBoneList& list, std::int32_t parentID = -1) {
  std::vector<std::string> bones;
  for (int i = 0; i < list.Count(); ++i) {
    // Each bone is itself passed as a child list in the recursive call, so for the two-bone
    // fixture this yields "0 root -1" and then "1 child 0".
    bones.push_back(std::to_string(list[i].BoneID) + " " + list[i].Name + " " + std::to_string(parentID));
    for (const std::string& child : Bones(list[i], list[i].BoneID)) bones.push_back(child);
  }
  return bones;
}

// Each frame as its name-free entries "position rotation" per bone, rounded as the file keeps them.
std::vector<std::string> Frames(const TSkeleton& skeleton) {
  std::vector<std::string> frames;
  for (const TSkeletonFrame& frame : skeleton.Frames) {
    std::ostringstream entries;
    // Five fixed decimals against the writer's six: 0.5 becomes "0.50000", so a last-digit
    // difference from the text round trip does not fail the comparison.
    entries.precision(5);
    entries << std::fixed;
    // Position and rotation are interleaved per entry index, so swapping two bones' entries
    // changes the string.
    for (int j = 0; j < frame.Position.Count(); ++j)
      for (const TAffineVector& v : {frame.Position[j], frame.Rotation[j]})
        entries << v.x << ' ' << v.y << ' ' << v.z << ' ';
    frames.push_back(entries.str());
  }
  return frames;
}

// The material name of each triangle, in order.
std::vector<std::string> TriangleMaterials(const TMeshObject& object) {
  std::vector<std::string> materials;
  for (const TFaceGroup& group : object.FaceGroups)
    for (int i = 0; i < group.TriangleCount(); ++i) materials.push_back(group.MaterialName);
  return materials;
}

TSkeletonMeshObject& FirstObject(TGLBaseMesh& mesh) {
  // The reference `dynamic_cast` throws `std::bad_cast` if object 0 is not a skeletal mesh object,
  // so callers use it only after `LoadSmd`.
  return dynamic_cast<TSkeletonMeshObject&>(mesh.MeshObjects()[0]);
}

TFGVertexNormalTexIndexList& Group(TGLBaseMesh& mesh, int index) {
  return dynamic_cast<TFGVertexNormalTexIndexList&>(FirstObject(mesh).FaceGroups[index]);
}

// A save writes what reads back as the same bones, frames and triangles, or fails before writing
// with a message naming what it cannot write.
TEST(SmdWriter, ASavedModelReadsBackEqualOrIsRefused) {
  // According to the error texts below, the model has one mesh object with 6 vertices, normals and
  // texture coordinates, two bones and at least one frame.
  const std::string twoBones = SmdModel(SmdTriangle("A", 1, 0.25f) + SmdTriangle("B", 0, -1.5f));
  // `twoBones` is captured by reference, which holds because every builder runs inside this test;
  // `change` is captured by value, since the argument is temporary.
  const auto loaded = [&twoBones](const std::function<void(TGLBaseMesh&)>& change) {
    return [&twoBones, change](TGLBaseMesh& mesh) {
      LoadSmd(mesh, twoBones);
      change(mesh);
    };
  };
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(TGLBaseMesh&)> build;
    // An empty message means the save must succeed and the text must then read back equal.
    std::string error;  // empty: saved
  };
  const Case cases[] = {
      {"actor with frames", loaded([](TGLBaseMesh&) {}), ""},
      {"model without frames", loaded([](TGLBaseMesh& mesh) { mesh.Skeleton().Frames.Clear(); }), ""},
      {"names with blanks and quotes", loaded([](TGLBaseMesh& mesh) {
         // Leading and trailing blanks and inner quotes must survive the round trip unchanged.
         Group(mesh, 0).MaterialName = " a \"b\" ";
         mesh.Skeleton().RootBones[0].Name = "\"root\" bone ";
       }),
       ""},
      {"empty actor", [](TGLBaseMesh&) {}, "SMD reads a model back only with its mesh objects; the model has none"},
      {"free form",
       [](TGLBaseMesh& mesh) {
         // A plain mesh object with no bone weights must be refused, not written without bones.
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
       loaded([](TGLBaseMesh& mesh) { FirstObject(mesh).VerticesBonesWeights(0, 0).BoneID = 9; }),
       "Vertex 0 of mesh object 0 (\"\") is bound to bone 9, which the skeleton does not have"},
      {"bone id past the bone count", loaded([](TGLBaseMesh& mesh) { mesh.Skeleton().RootBones[0][0].BoneID = 5; }),
       "Bone 5 (\"child\") has an id outside 0 to 1, which SMD frames cannot hold"},
      {"position not finite", loaded([&](TGLBaseMesh& mesh) { FirstObject(mesh).Positions[1].y = infinity; }),
       "Vertex 1 of mesh object 0 (\"\") has a position that is not finite"},
      {"normal not finite", loaded([&](TGLBaseMesh& mesh) { FirstObject(mesh).Normals[2].z = nan; }),
       "Vertex 2 of mesh object 0 (\"\") has a normal that is not finite"},
      {"texture coordinate not finite",
       loaded([&](TGLBaseMesh& mesh) { FirstObject(mesh).TexCoords[4].x = -infinity; }),
       "Texture coordinate 4 of mesh object 0 (\"\") is not finite"},
      {"frame not finite", loaded([&](TGLBaseMesh& mesh) { mesh.Skeleton().Frames[0].Rotation[1].x = nan; }),
       "Frame 0 has a position or rotation of bone 1 that is not finite"},
      {"frame with more entries than bones", loaded([](TGLBaseMesh& mesh) {
         mesh.Skeleton().Frames[0].Position.Add({});
         mesh.Skeleton().Frames[0].Rotation.Add({});
       }),
       "Frame 0 holds 3 entries, more than the 2 bones of the skeleton"},
      {"material named end", loaded([](TGLBaseMesh& mesh) { Group(mesh, 1).MaterialName = "end"; }),
       "Face group 1 of mesh object 0 (\"\") has the material name \"end\", which would end the triangles"},
      {"material with a line break", loaded([](TGLBaseMesh& mesh) { Group(mesh, 0).MaterialName = "a\nb"; }),
       "Face group 0 of mesh object 0 (\"\") has a material name with a line break or NUL, which an SMD line cannot "
       "hold"},
      {"material with a carriage return", loaded([](TGLBaseMesh& mesh) { Group(mesh, 0).MaterialName = "a\rb"; }),
       "Face group 0 of mesh object 0 (\"\") has a material name with a line break or NUL, which an SMD line cannot "
       "hold"},
      {"material with a NUL", loaded([](TGLBaseMesh& mesh) { Group(mesh, 0).MaterialName = std::string("a\0b", 3); }),
       "Face group 0 of mesh object 0 (\"\") has a material name with a line break or NUL, which an SMD line cannot "
       "hold"},
      {"bone name with a line break",
       loaded([](TGLBaseMesh& mesh) { mesh.Skeleton().RootBones[0][0].Name = "ch\nild"; }),
       "Bone 1 has a name with a line break or NUL, which an SMD line cannot hold"},
      {"bone name with a carriage return",
       loaded([](TGLBaseMesh& mesh) { mesh.Skeleton().RootBones[0].Name = "ro\rot"; }),
       "Bone 0 has a name with a line break or NUL, which an SMD line cannot hold"},
      {"corner beyond the vertices", loaded([](TGLBaseMesh& mesh) { Group(mesh, 1).VertexIndices[2] = 7; }),
       "Corner 2 of face group 1 of mesh object 0 (\"\") names vertex 7, beyond its 6 vertices"},
      {"normal index beyond the normals", loaded([](TGLBaseMesh& mesh) { Group(mesh, 0).NormalIndices[1] = -1; }),
       "Corner 1 of face group 0 of mesh object 0 (\"\") names normal -1, beyond its 6 normals"},
      {"texture index beyond the texture coordinates",
       loaded([](TGLBaseMesh& mesh) { Group(mesh, 0).TexCoordIndices[0] = 6; }),
       "Corner 0 of face group 0 of mesh object 0 (\"\") names texture coordinate 6, beyond its 6 texture coordinates"},
  };
  // Each case starts from a fresh actor, so no change made by one case reaches the next.
  for (const Case& c : cases) {
    TGLActor original;
    c.build(original);
    std::string text;
    try {
      text = Save(original);
      // If the save succeeds but an error was expected, this fails, and the `continue` below skips
      // the round trip.
      EXPECT_EQ("", c.error) << c.name;
    } catch (const EMeshError& error) {
      EXPECT_EQ(c.error, error.what()) << c.name;
      // After a refusal nothing was saved, so there is nothing to read back.
      continue;
    }
    if (!c.error.empty()) continue;
    TGLActor copy;
    ASSERT_NO_THROW(LoadSmd(copy, text)) << c.name;
    EXPECT_EQ(Bones(original.Skeleton().RootBones), Bones(copy.Skeleton().RootBones)) << c.name;
    // For the model without frames, the frames of the copy are left unchecked.
    if (!original.Skeleton().Frames.Empty()) {
      EXPECT_EQ(Frames(original.Skeleton()), Frames(copy.Skeleton())) << c.name;
    }
    ASSERT_EQ(1, copy.MeshObjects().Count()) << c.name;
    EXPECT_EQ(TriangleMaterials(original.MeshObjects()[0]), TriangleMaterials(copy.MeshObjects()[0])) << c.name;
    TAffineVectorList beforeTex, beforeNormals, afterTex, afterNormals;
    // `ExtractTriangles` gives one position, normal and texture coordinate per corner, so
    // face-group layout does not affect the comparison.
    const TAffineVectorList before = original.MeshObjects()[0].ExtractTriangles(&beforeTex, &beforeNormals);
    const TAffineVectorList after = copy.MeshObjects()[0].ExtractTriangles(&afterTex, &afterNormals);
    ASSERT_EQ(before.Count(), after.Count()) << c.name;
    for (int i = 0; i < before.Count(); ++i)
      for (std::size_t axis = 0; axis < 3; ++axis) {
        // Triangle lines keep four decimals, so rounding moves a value by at most 5e-5, which is
        // inside the 1e-4 tolerance.
        EXPECT_NEAR(before[i][axis], after[i][axis], 1e-4f) << c.name;
        EXPECT_NEAR(beforeNormals[i][axis], afterNormals[i][axis], 1e-4f) << c.name;
        EXPECT_NEAR(beforeTex[i][axis], afterTex[i][axis], 1e-4f) << c.name;
      }
  }
}

}  // namespace
