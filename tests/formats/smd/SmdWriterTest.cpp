#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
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

}  // namespace
