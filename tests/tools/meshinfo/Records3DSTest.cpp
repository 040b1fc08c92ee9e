// velmora-meshinfo on 3DS files: a free form's summary, and the raw records in their agreed shape.
#include <gtest/gtest.h>

#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/tools/meshinfo/ToolRun.h"

namespace {

std::string Write3DS(const std::string& name, const fixtures3ds::Bytes& bytes) {
  return WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

TEST(MeshInfo3DS, RecordsComeInFileOrderInTheAgreedShape) {
  const std::string path = Write3DS("records.3ds", fixtures3ds::EverythingFile());
  const ToolRun run = RunTool({"--records", path.c_str()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "{\"meshes\": [{\"name\": \"Box\", \"hidden\": false, \"vertices\": 8, \"textureVertices\": 8, \"faces\": 12, "
            "\"smoothing\": true, \"materialGroups\": [{\"material\": \"Red\", \"faces\": 6}, {\"material\": \"blue\", \"faces\": 6}]}, "
            "{\"name\": \"Hidden\", \"hidden\": true, \"vertices\": 3, \"textureVertices\": 0, \"faces\": 1, \"smoothing\": false, "
            "\"materialGroups\": []}], "
            "\"materials\": [{\"name\": \"Red\", \"ambient\": [0.501960814, 0, 0], \"diffuse\": [1, 0, 0], \"specular\": [1, 1, 1], "
            "\"shininess\": 0.449999988, \"shininessStrength\": 0.300000012, \"textureMap\": \"red.jpg\"}, "
            "{\"name\": \"Blue\", \"ambient\": [0, 0, 0], \"diffuse\": [0, 0, 1], \"specular\": [0, 0, 0], \"shininess\": 0, "
            "\"shininessStrength\": 0, \"textureMap\": \"\"}]}\n");
}

TEST(MeshInfo3DS, LoadsA3dsFileAsAFreeForm) {
  const std::string path = Write3DS("triangle.3ds", fixtures3ds::OneTriangleFile());
  const ToolRun run = RunTool({path.c_str()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "{\"file\": \"" + path +
                         "\", \"meshObjects\": [{\"name\": \"A\", \"positions\": 3, \"normals\": 3, \"texCoords\": 0, \"faceGroups\": "
                         "[{\"material\": \"\", \"primitive\": \"fgpTriangles\", \"indices\": 3}]}], \"bones\": 0, \"frames\": 0, "
                         "\"animations\": []}\n");
}

TEST(MeshInfo3DS, ReadErrorsPrintTheTextAndThePlace) {
  const fixtures3ds::Bytes triangle = fixtures3ds::OneTriangleFile();
  const std::string path = Write3DS("cut.3ds", fixtures3ds::Bytes(triangle.begin(), triangle.begin() + 40));
  for (const char* option : {"", "--records"}) {
    const ToolRun run = *option ? RunTool({option, path.c_str()}) : RunTool({path.c_str()});
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "Stream read error") << option;
  }
}

}  // namespace
