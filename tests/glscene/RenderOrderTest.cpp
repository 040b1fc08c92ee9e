#include <cmath>
#include <string>
#include <vector>

#include "tests/glscene/OffscreenScene.h"

namespace {

using RenderOrder = OffscreenScene;

TEST_F(RenderOrder, BlendedChildrenDrawAfterOpaqueOnesFarthestFirst) {
  struct Child {
    const char* name;
    bool blended;
    float z;  // the camera is at z = 10
  };
  const Child children[] = {
      {"opaque A", false, 0}, {"blended far", true, -5}, {"opaque B", false, 3},
      {"blended near", true, 5}, {"blended middle", true, 0},
  };
  std::vector<std::string> drawn;
  auto& group = scene.Objects().AddNewChild<TGLDummyCube>();
  for (const Child& child : children) {
    auto& shape = group.AddNewChild<TestShape>();
    shape.SetPosition({0, 0, child.z});
    if (child.blended) shape.Material.BlendingMode = bmAdditive;
    shape.Draw = [&drawn, name = child.name] { drawn.emplace_back(name); };
  }
  RenderFrame();
  EXPECT_EQ((std::vector<std::string>{"opaque A", "opaque B", "blended far", "blended middle", "blended near"}),
            drawn);
}

// Enough of them that a sort which does not keep equal items in order would show it.
TEST_F(RenderOrder, EquallyFarBlendedChildrenKeepTheirChildOrder) {
  std::vector<int> drawn;
  for (int index = 0; index < 40; ++index) {
    auto& shape = scene.Objects().AddNewChild<TestShape>();
    shape.Material.BlendingMode = bmTransparency;
    shape.SetPosition({index % 2 == 0 ? 1.0f : -1.0f, 0, 0});  // mirrored: equally far from the eye
    shape.Draw = [&drawn, index] { drawn.push_back(index); };
  }
  RenderFrame();
  std::vector<int> childOrder(40);
  for (int index = 0; index < 40; ++index) childOrder[static_cast<std::size_t>(index)] = index;
  EXPECT_EQ(childOrder, drawn);
}

// A child out at NaN has no distance: it goes first, and the others still sort.
TEST_F(RenderOrder, BlendedChildrenWithoutADistanceDrawFirst) {
  std::vector<int> drawn;
  for (int index = 0; index < 40; ++index) {
    auto& shape = scene.Objects().AddNewChild<TestShape>();
    shape.Material.BlendingMode = bmTransparency;
    shape.SetPosition({0, 0, index % 3 == 0 ? NAN : -static_cast<float>(index)});  // higher: farther
    shape.Draw = [&drawn, index] { drawn.push_back(index); };
  }
  RenderFrame();
  std::vector<int> expected;
  for (int index = 0; index < 40; index += 3) expected.push_back(index);
  for (int index = 39; index >= 0; --index)
    if (index % 3 != 0) expected.push_back(index);
  EXPECT_EQ(expected, drawn);
}

TEST_F(RenderOrder, CompiledObjectsReplayTheirListUntilTheirStructureChanges) {
  int builds = 0;
  auto& shape = scene.Objects().AddNewChild<TestShape>();
  shape.Draw = [&builds] { ++builds; };
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(1, builds);
  shape.StructureChanged();
  RenderFrame();
  EXPECT_EQ(2, builds);
  shape.SetObjectStyle(osDirectDraw);
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(4, builds);
}

TEST_F(RenderOrder, InvisibleObjectsAndTheirChildrenAreSkipped) {
  int builds = 0;
  auto& parent = scene.Objects().AddNewChild<TGLDummyCube>();
  auto& shape = parent.AddNewChild<TestShape>();
  shape.Draw = [&builds] { ++builds; };
  parent.SetVisible(false);
  RenderFrame();
  EXPECT_EQ(0, builds);
}

}  // namespace
