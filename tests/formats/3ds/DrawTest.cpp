// A free form loaded from a 3DS file draws offscreen through its compiled display list, in the
// colour of its own material.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/RegisterMeshFormats.h"
#include "mesh/GLBaseMesh.h"
#include "tests/formats/3ds/Fixtures3DS.h"
#include "tests/glscene/OffscreenScene.h"

namespace {

using Draw3DS = OffscreenScene;

TEST_F(Draw3DS, FreeFormDrawsThroughItsListWithItsOwnMaterial) {
  RegisterMeshFormats();
  TGLFreeForm& cube = scene.Objects().AddNewChild<TGLFreeForm>();
  cube.SetAutoCentering(macCenterX | macCenterY | macCenterZ);
  const fixtures3ds::Bytes bytes = fixtures3ds::CubeFile();
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  cube.LoadMeshStream("cube.3ds", stream);
  // No light shines: what shows is the material's emission (and the scene ambient on a black
  // ambient colour, nothing).
  cube.Material.FrontProperties.Emission.SetColor({1, 0.5f, 0, 1});
  cube.Material.FrontProperties.Ambient.SetColor({0, 0, 0, 1});
  cube.Material.FrontProperties.Diffuse.SetColor({0, 0, 0, 1});

  RenderFrame();
  const auto centre = PixelAt(kSize / 2, kSize / 2);
  EXPECT_EQ(centre[0], 255);
  EXPECT_NEAR(centre[1], 128, 1);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(PixelAt(1, 1), (std::array<int, 4>{0, 0, 0, 255})) << "the unit cube covers the middle only";

  // Moving the positions behind the scene's back changes nothing drawn: the compiled list is
  // drawn again. Once told, the scene compiles the moved geometry.
  cube.MeshObjects()[0].Translate({100, 0, 0});
  RenderFrame();
  EXPECT_EQ(PixelAt(kSize / 2, kSize / 2)[0], 255) << "drawn from the list compiled before";
  cube.StructureChanged();
  RenderFrame();
  EXPECT_EQ(PixelAt(kSize / 2, kSize / 2)[0], 0) << "compiled again after the structure change";
}

}  // namespace
