/*
 * Runs velmora-meshinfo through RunTool on small SMD files written to the test's temporary folder
 * and on the program's own model files, then compares its one line of JSON, its stderr text and
 * its exit status with what the tests expect. Status 0 means success, 1 means a failed load,
 * failed validation or failed write, and 2 means a usage error. The last two tests start the built
 * binary through std::system instead. One checks that main passes the status on, and the other
 * that a failed write to /dev/full is reported.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/formats/smd/SmdFixtures.h"
#include "tests/tools/meshinfo/ToolRun.h"
#include "tools/meshinfo/MeshInfo.h"

namespace {

TEST(MeshInfo, SumsUpAnActorInTheAgreedShape) {
  // The first material name holds a double quote and the second a lone 0xE9 byte, so the expected
  // JSON checks both escaping and the Latin-1 reading of bytes that are not UTF-8.
  const std::string path = WriteFile("info_strip.smd", SmdModel(SmdTriangle("a\"b.bmp") + SmdTriangle("c\xe9")));
  const MeshInfoRun run = RunTool({path.c_str()});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(1, std::count(run.out.begin(), run.out.end(), '\n')) << "one line";
  // The expected animation name is the path cut at its first dot, so ".../info_strip.smd" yields
  // ".../info_strip".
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
  // A missing file gives the loader's message and then the file name; a parse error gives the
  // message and then the file name with its line.
  const Case cases[] = {
      {"/no/such/model.smd", "File not found: \"/no/such/model.smd\"\n/no/such/model.smd\n"},
      {broken, "skeleton not found\n" + broken + ", line 5\n"},
  };
  for (const Case& c : cases) {
    const MeshInfoRun run = RunTool({c.file.c_str()});
    EXPECT_EQ(1, run.status) << c.file;
    EXPECT_EQ("", run.out) << c.file;
    EXPECT_EQ(c.err, run.err) << c.file;
  }
  // No arguments at all is a usage error.
  EXPECT_EQ(2, RunTool({}).status);
}

// The validation pass over the program's own model files, and over a file whose normals are no
// unit vectors and one of whose positions overflows a float.
TEST(MeshInfo, ValidatePrintsEveryFindingOfTheModel) {
  // The shipped models must validate with no findings at all.
  for (const char* model : {"velmoras.3ds", "velmora1.smd", "velmora2.smd"}) {
    const std::string path = std::string(VELMORA_MODEL_FOLDER) + "/" + model;
    const MeshInfoRun run = RunTool({"--validate", path.c_str()});
    EXPECT_EQ(0, run.status) << model << ": " << run.err;
    EXPECT_EQ((nlohmann::json{{"file", path}, {"findings", nlohmann::json::array()}}), nlohmann::json::parse(run.out))
        << model;
  }
  // Each vertex line holds a bone, a position, a normal and a texture coordinate. The first two
  // normals are (0, 0, 2), the second vertex's 1e999 overflows float to inf, and the third vertex
  // is sound, so it gives no finding.
  const std::string broken = WriteFile("info_validate.smd", SmdModel("A\n0 0 0 0 0 0 2 0 0\n0 1e999 0 0 0 0 2 1 0\n"
                                                                     "0 0 1 0 0 0 1 0 1\n"));
  const MeshInfoRun run = RunTool({"--validate", broken.c_str()});
  // Findings alone give status 1 while stderr stays empty; they are reported on stdout.
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.err);
  const nlohmann::json expected = {
      {"file", broken},
      {"findings",
       {{{"place", "mesh object 0 (\"\"), normal 0"},
         {"problem", "normal (0, 0, 2) is neither a unit vector nor zero"}},
        {{"place", "mesh object 0 (\"\"), normal 1"},
         {"problem", "normal (0, 0, 2) is neither a unit vector nor zero"}},
        {{"place", "mesh object 0 (\"\"), position 1"}, {"problem", "position (inf, 0, 0) is not finite"}}}}};
  EXPECT_EQ(expected, nlohmann::json::parse(run.out));
}

TEST(MeshInfo, AnEmptyFileNameIsAUsageError) {
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{""}, {"--records", ""}, {"--validate", ""}}) {
    const MeshInfoRun run = RunTool(arguments);
    EXPECT_EQ(2, run.status) << arguments.size();
    EXPECT_EQ("", run.out);
    // Position 0 means the message opens stderr; more usage text may follow it.
    EXPECT_EQ(0u, run.err.find("velmora-meshinfo: the file name is empty\n")) << run.err;
  }
}

// File names are bytes: valid UTF-8 stays as it is, any other byte is taken as Latin-1.
TEST(MeshInfo, TheFileFieldKeepsUtf8AndReadsOtherBytesAsLatin1) {
  struct Case {
    std::string name, field;
  };
  // Valid two-, three- and four-byte UTF-8 is kept. A lone high byte, a valid pair followed by a
  // lone byte, an overlong sequence and an encoded surrogate all have their non-UTF-8 bytes mapped
  // one by one to Latin-1.
  const Case cases[] = {
      {"mod\xc3\xa8le.smd", "mod\u00e8le.smd"},
      {"\xe6\xa8\xa1\xe5\x9e\x8b.smd", "\u6a21\u578b.smd"},
      {"\xf0\x9f\x8f\x81.smd", "\U0001F3C1.smd"},
      {"mod\xe8le.smd", "mod\u00e8le.smd"},
      {"\xc3\xa8\xe8.smd", "\u00e8\u00e8.smd"},
      {"over\xc0\xaflong.smd", "over\u00c0\u00aflong.smd"},
      {"surrogate\xed\xa0\x80.smd", "surrogate\u00ed\u00a0\u0080.smd"},
  };
  for (const Case& c : cases) {
    const std::string path = WriteFile(c.name, SmdModel(SmdTriangle("a")));
    const MeshInfoRun run = RunTool({path.c_str()});
    ASSERT_EQ(0, run.status) << run.err;
    const std::string field = nlohmann::json::parse(run.out)["file"];
    // The field holds the whole path, temporary folder included.
    EXPECT_EQ(::testing::TempDir() + "/" + c.field, field) << c.name;
  }
}

TEST(MeshInfo, OutputThatCannotBeWrittenIsAnError) {
  const std::string good = WriteFile("info_full.smd", SmdModel(SmdTriangle("a")));
  const std::string err = ::testing::TempDir() + "/info_full.err";
  // Every write to /dev/full fails with "No space left on device", so the tool's output write
  // fails; stderr goes to a file so that the message can be read back.
  const std::string command = std::string(VELMORA_MESHINFO) + " " + good + " >/dev/full 2>" + err;
  // std::system returns a wait status, and WEXITSTATUS takes the exit code out of it.
  EXPECT_EQ(1, WEXITSTATUS(std::system(command.c_str())));
  std::ifstream in(err);
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("velmora-meshinfo: cannot write the output: No space left on device\n", message);
}

TEST(MeshInfo, TheProgramExitsWithTheToolsStatus) {
  const std::string good = WriteFile("info_exit.smd", SmdModel(SmdTriangle("a")));
  EXPECT_EQ(0, WEXITSTATUS(std::system((std::string(VELMORA_MESHINFO) + " " + good + " >/dev/null").c_str())));
  EXPECT_EQ(1, WEXITSTATUS(std::system((std::string(VELMORA_MESHINFO) + " /no/such.smd 2>/dev/null").c_str())));
}

}  // namespace
