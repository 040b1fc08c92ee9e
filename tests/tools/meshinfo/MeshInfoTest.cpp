#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/formats/smd/SmdFixtures.h"
#include "tests/tools/meshinfo/ToolRun.h"
#include "tools/meshinfo/MeshInfo.h"

namespace {

TEST(MeshInfo, SumsUpAnActorInTheAgreedShape) {
  const std::string path = WriteFile("info_strip.smd", SmdModel(SmdTriangle("a\"b.bmp") + SmdTriangle("c\xe9")));
  const ToolRun run = RunTool({path.c_str()});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(1, std::count(run.out.begin(), run.out.end(), '\n')) << "one line";
  const std::string animation = path.substr(0, path.find('.'));
  const nlohmann::json expected = {
      {"file", path},
      {"meshObjects",
       {{{"name", ""},
         {"positions", 3},
         {"normals", 3},
         {"texCoords", 6},
         {"faceGroups",
          {{{"material", "a\"b.bmp"}, {"primitive", "fgpTriangles"}, {"indices", 3}},
           {{"material", "c\u00e9"}, {"primitive", "fgpTriangles"}, {"indices", 3}}}}}}},
      {"bones", 2},
      {"frames", 1},
      {"animations", {{{"name", animation}, {"reference", "aarSkeleton"}, {"startFrame", 0}, {"endFrame", 0}}}},
      {"actor", {{"startFrame", 0}, {"endFrame", -1}, {"currentFrame", 0}}}};
  EXPECT_EQ(expected, nlohmann::json::parse(run.out));
}

TEST(MeshInfo, LoadErrorsGoToStderrWithStatusOne) {
  const std::string broken = WriteFile("info_broken.smd", "version 1\nnodes\n0 \"a\" -1\nend\nskel\ntriangles\n");
  struct Case {
    std::string file;
    std::string err;
  };
  const Case cases[] = {
      {"/no/such/model.smd", "File not found: \"/no/such/model.smd\"\n/no/such/model.smd\n"},
      {broken, "skeleton not found\n" + broken + ", line 5\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool({c.file.c_str()});
    EXPECT_EQ(1, run.status) << c.file;
    EXPECT_EQ("", run.out) << c.file;
    EXPECT_EQ(c.err, run.err) << c.file;
  }
  EXPECT_EQ(2, RunTool({}).status);
}

TEST(MeshInfo, TheProgramExitsWithTheToolsStatus) {
  const std::string good = WriteFile("info_exit.smd", SmdModel(SmdTriangle("a")));
  EXPECT_EQ(0, WEXITSTATUS(std::system((std::string(VELMORA_MESHINFO) + " " + good + " >/dev/null").c_str())));
  EXPECT_EQ(1, WEXITSTATUS(std::system((std::string(VELMORA_MESHINFO) + " /no/such.smd 2>/dev/null").c_str())));
}

}  // namespace
