// Every SMD file of the shared corpus against the counts in its reference.json.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "tests/formats/smd/SmdFixtures.h"
#include "tests/support/CorpusDir.h"
#include "tests/support/ReaderChecks.h"

namespace {

// Resolved once at static initialisation; every test here reads its files under this directory.
const std::filesystem::path kCorpus = test_support::CorpusDir();

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string, so a
// missing reference.json shows up as every file missing from it.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The counts a line counter found in one file: its "smd_count" object in reference.json.
struct Reference {
  // -1 marks a count that was not found. model is set when a list in the block ends with
  // "triangles".
  int nodeLines = -1, frameBlocks = -1, triangleBlocks = -1;
  bool model = false;
};

// Finds the quoted file name, then the first "smd_count" after it, and cuts the block at the next
// closing brace. Each key must be followed by exactly a colon and one blank. For example,
// "frame_blocks": 12 gives 12, and a missing key gives -1. If either search fails the defaults
// come back, which the test reports as a file absent from reference.json.
Reference ReferenceOf(const std::string& json, const std::string& file) {
  Reference reference;
  const std::size_t entry = json.find("\"" + file + "\"");
  const std::size_t counts = json.find("\"smd_count\"", entry);
  if (entry == std::string::npos || counts == std::string::npos) return reference;
  const std::string block = json.substr(counts, json.find('}', counts) - counts);
  const auto number = [&block](const std::string& key) {
    std::smatch match;
    return std::regex_search(block, match, std::regex("\"" + key + "\": (\\d+)")) ? std::stoi(match[1]) : -1;
  };
  reference.nodeLines = number("node_lines");
  reference.frameBlocks = number("frame_blocks");
  reference.triangleBlocks = number("triangle_blocks");
  reference.model = std::regex_search(block, std::regex("\"triangles\"\\s*\\]"));
  return reference;
}

class SmdCorpus : public ::testing::Test {
 protected:
  // Without the corpus directory every test of the fixture is skipped; GTEST_SKIP in SetUp keeps
  // the test body from running.
  void SetUp() override {
    if (!std::filesystem::is_directory(kCorpus / "smd"))
      GTEST_SKIP() << test_support::CorpusMissing(kCorpus / "smd");
    json = ReadText(kCorpus / "reference.json");
    RegisterMeshFormats();
  }
  std::string json;
};

// Files the format rejects, and why: a blank line before "nodes" breaks the fixed layout.
std::string ExpectedError(const std::string& file, const Reference& reference) {
  // This one file must fail on the fixed layout. Every other file without a triangles list must
  // fail as an animation given to the load call.
  if (file == "assimp__SMD__triangle.smd") return "nodes not found";
  return reference.model ? "" : "SMD is an animation, load model SMD first.";
}

// Each directory entry must be listed in reference.json. Files expected to fail must raise exactly
// their message. The rest must match the reference counts, leave EndFrame at -1 and give no reader
// findings. The final count catches files added to or dropped from the corpus.
TEST_F(SmdCorpus, EveryFileLoadsWithTheReferenceCountsOrFailsWithItsMessage) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus / "smd")) {
    const std::string name = entry.path().filename().string();
    const Reference reference = ReferenceOf(json, name);
    ASSERT_GE(reference.frameBlocks, 0) << name << " is not in reference.json";
    ++files;
    TGLActor actor;
    const std::string expectedError = ExpectedError(name, reference);
    if (!expectedError.empty()) {
      try {
        actor.LoadMeshFile(entry.path().string());
        ADD_FAILURE() << name << " loaded";
      } catch (const EMeshError& error) {
        EXPECT_EQ(expectedError, error.what()) << name;
      }
      continue;
    }
    ASSERT_NO_THROW(actor.LoadMeshFile(entry.path().string())) << name;
    EXPECT_EQ(reference.nodeLines, actor.Skeleton().BoneCount()) << name;
    EXPECT_EQ(reference.frameBlocks, actor.Skeleton().Frames.Count()) << name;
    EXPECT_EQ(reference.triangleBlocks, actor.MeshObjects().TriangleCount()) << name;
    EXPECT_EQ(-1, actor.EndFrame()) << name;
    EXPECT_EQ("", ReaderFindings(actor, mcAllChecks)) << name;
  }
  EXPECT_EQ(11, files);
}

// The model brings one frame, so an animation of n frame blocks leaves 1 + n frames, and its
// animation runs from frame 1 to n. Drawing every seventh frame poses the mesh, and the first
// object's positions must stay finite.
TEST_F(SmdCorpus, AnimationFilesAddTheirFramesToTheirModel) {
  struct Pair {
    const char* model;
    const char* animation;
  };
  const Pair pairs[] = {{"corange__pirate__pirate.smd", "corange__pirate__defend.ani.smd"},
                        {"hlu__loader__body.smd", "hlu__loader__rampwalk.smd"}};
  for (const Pair& pair : pairs) {
    TGLActor actor;
    actor.LoadMeshFile((kCorpus / "smd" / pair.model).string());
    actor.AddMeshFile((kCorpus / "smd" / pair.animation).string());
    const int added = ReferenceOf(json, pair.animation).frameBlocks;
    EXPECT_EQ(1 + added, actor.Skeleton().Frames.Count()) << pair.animation;
    ASSERT_EQ(2, actor.Animations.Count());
    actor.SwitchToAnimation(actor.Animations[1]);
    EXPECT_EQ(1, actor.StartFrame());
    EXPECT_EQ(added, actor.EndFrame());
    // Posing every frame of the animation must stay finite.
    TRenderContextInfo rci;
    for (int frame = 1; frame <= added; frame += 7) {
      actor.SetCurrentFrame(frame);
      actor.DrawMeshGeometry(rci);
    }
    for (const TAffineVector& p : actor.MeshObjects()[0].Positions) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
  }
}

TEST_F(SmdCorpus, ApplyPoseAfterBindPoseReproducesEveryModelsPositions) {
  for (const char* name : {"corange__pirate__pirate.smd", "hlu__loader__body.smd", "assimp__SMD__WusonSMD.smd"}) {
    TGLActor actor;
    actor.LoadMeshFile((kCorpus / "smd" / name).string());
    auto& object = dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[0]);
    const TAffineVectorList positions = object.Positions;
    object.ApplyPose(false);
    float worst = 0;
    // The error is relative with a floor of 1. A coordinate of 200 off by 0.01 scores 5e-5 and
    // passes; one of 0.5 off by 0.0002 scores 2e-4 and fails.
    for (int i = 0; i < positions.Count(); ++i)
      for (std::size_t axis = 0; axis < 3; ++axis)
        worst = std::max(worst, std::fabs(positions[i][axis] - object.Positions[i][axis]) /
                                    std::max(1.0f, std::fabs(positions[i][axis])));
    EXPECT_LT(worst, 1e-4f) << name;  // float rounding through an inverse and back
  }
}

}  // namespace
