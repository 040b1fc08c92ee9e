// velmora-meshinfo on 3DS files: a free form's summary, and the raw records in their agreed shape.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/tools/meshinfo/ToolRun.h"

namespace {

using json = nlohmann::json;

// Copies the fixture's bytes into a string so that WriteFile writes them unchanged.
std::string Write3DS(const std::string& name, const fixtures3ds::Bytes& bytes) {
  return WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

TEST(MeshInfo3DS, RecordsComeInFileOrderInTheAgreedShape) {
  const std::string path = Write3DS("records.3ds", fixtures3ds::EverythingFile());
  const MeshInfoRun run = RunTool({"--records", path.c_str()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Meshes and materials are listed in the order the file holds them. The hidden mesh has no
  // texture vertices, no smoothing and no material groups. The ambient red is expected as 128/255,
  // about 0.502.
  const json expected = {
      {"meshes",
       {{{"name", "Box"},
         {"hidden", false},
         {"vertices", 8},
         {"textureVertices", 8},
         {"faces", 12},
         {"smoothing", true},
         {"materialGroups", {{{"material", "Red"}, {"faces", 6}}, {{"material", "blue"}, {"faces", 6}}}}},
        {{"name", "Hidden"},
         {"hidden", true},
         {"vertices", 3},
         {"textureVertices", 0},
         {"faces", 1},
         {"smoothing", false},
         {"materialGroups", json::array()}}}},
      {"materials",
       {{{"name", "Red"},
         {"ambient", {128 / 255.0f, 0.0f, 0.0f}},
         {"diffuse", {1.0f, 0.0f, 0.0f}},
         {"specular", {1.0f, 1.0f, 1.0f}},
         {"shininess", 0.45f},
         {"shininessStrength", 0.3f},
         {"textureMap", "red.jpg"}},
        {{"name", "Blue"},
         {"ambient", {0.0f, 0.0f, 0.0f}},
         {"diffuse", {0.0f, 0.0f, 1.0f}},
         {"specular", {0.0f, 0.0f, 0.0f}},
         {"shininess", 0.0f},
         {"shininessStrength", 0.0f},
         {"textureMap", ""}}}}};
  EXPECT_EQ(expected, json::parse(run.out));
}

// JSON has no NaN or infinity: such a value is written as null, and the output still parses.
TEST(MeshInfo3DS, NumbersJsonCannotHoldBecomeNull) {
  using namespace fixtures3ds;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One material whose nested chunks hold NaN, 0.5 and -inf as a three-float value and a lone
  // infinity; the checks below find them as diffuse and shininess.
  const std::string path = Write3DS(
      "nan.3ds", SceneFile({MaterialEntry("M", {Chunk(0xA020, {Chunk(0x0010, {F32s({nan, 0.5f, -inf})})}),
                                                Chunk(0xA040, {Chunk(0x0031, {F32(inf)})})})}));
  const MeshInfoRun run = RunTool({"--records", path.c_str()});
  EXPECT_EQ(run.status, 0) << run.err;
  const json material = json::parse(run.out)["materials"][0];
  // NaN and -inf both become null, while 0.5 is kept.
  EXPECT_EQ(material["diffuse"], json::parse("[null, 0.5, null]"));
  EXPECT_EQ(material["shininess"], nullptr);
}

// Some 3DS messages break their text with a lone carriage return, which on a terminal sends the
// second half over the first.
TEST(MeshInfo3DS, ACarriageReturnInAMessageBreaksTheLine) {
  using namespace fixtures3ds;
  // A material entry whose only sub-chunk makes the load fail with status 1.
  const std::string path = Write3DS("broken_material.3ds", SceneFile({MaterialEntry("M", {Chunk(0x1234)})}));
  const MeshInfoRun run = RunTool({"--records", path.c_str()});
  EXPECT_EQ(run.status, 1);
  // The tool turns the lone carriage return into a line break, so the first line below is only the
  // first half of the message.
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "An invalid Chunk structure was encountered while reading") << run.err;
}

TEST(MeshInfo3DS, LoadsA3dsFileAsAFreeForm) {
  const std::string path = Write3DS("triangle.3ds", fixtures3ds::OneTriangleFile());
  const MeshInfoRun run = RunTool({path.c_str()});
  EXPECT_EQ(run.status, 0);
  // Without --records the file loads as a free form: one mesh and one triangle group with no
  // material. There is no "actor" key, unlike the SMD summary.
  const json expected = {{"file", path},
                         {"meshObjects",
                          {{{"name", "A"},
                            {"positions", 3},
                            {"normals", 3},
                            {"texCoords", 0},
                            {"faceGroups", {{{"material", ""}, {"primitive", "fgpTriangles"}, {"indices", 3}}}}}}},
                         {"bones", 0},
                         {"frames", 0},
                         {"animations", json::array()}};
  EXPECT_EQ(expected, json::parse(run.out));
}

TEST(MeshInfo3DS, ReadErrorsPrintTheTextAndThePlace) {
  const fixtures3ds::Bytes triangle = fixtures3ds::OneTriangleFile();
  // Only the first 40 bytes are kept, so reading runs out of data partway through the file.
  const std::string path = Write3DS("cut.3ds", fixtures3ds::Bytes(triangle.begin(), triangle.begin() + 40));
  for (const char* option : {"", "--records"}) {
    // An empty option string means running with no option, so both the summary and the records
    // path meet the cut file.
    const MeshInfoRun run = *option ? RunTool({option, path.c_str()}) : RunTool({path.c_str()});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "Stream read error") << option;
  }
}

}  // namespace
