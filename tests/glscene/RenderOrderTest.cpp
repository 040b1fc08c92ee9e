#include <GL/gl.h>

#include <array>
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

// An object that draws without a material, so the scene cannot know that it covers what is behind.
class TestOverlay : public TGLImmaterialSceneObject {
 public:
  std::function<void()> Draw;
  void BuildList(TRenderContextInfo&) override { Draw(); }
};

// A background (osBackground) waits while only opaque objects are drawn, so that the depth test
// can keep it from what they cover; anything else, or the frame's end, draws it first.
TEST_F(RenderOrder, ABackgroundWaitsBehindTheOpaqueObjectsDrawnBeforeAnythingElse) {
  enum Kind { kOpaque, kBlended, kOverlay, kBackground, kGroup, kEndGroup };
  struct Case {
    const char* what;
    bool depthTest;
    std::vector<std::pair<Kind, const char*>> children;  // in child order; a group nests until its end
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"opaque only", true, {{kBackground, "sky"}, {kOpaque, "A"}, {kGroup, ""}, {kOpaque, "B"}, {kEndGroup, ""}},
       {"A", "B", "sky"}},
      {"a blended child in a group", true,
       {{kBackground, "sky"}, {kGroup, ""}, {kOpaque, "A"}, {kBlended, "X"}, {kOpaque, "B"}, {kEndGroup, ""}},
       {"A", "B", "sky", "X"}},
      {"an object that does not say it is opaque", true,
       {{kBackground, "sky"}, {kOverlay, "clock"}, {kOpaque, "A"}}, {"sky", "clock", "A"}},
      {"no depth test", false, {{kBackground, "sky"}, {kOpaque, "A"}}, {"sky", "A"}},
      {"a second background", true, {{kBackground, "sky"}, {kOpaque, "A"}, {kBackground, "stars"}, {kOpaque, "B"}},
       {"A", "sky", "B", "stars"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TGLScene caseScene;
    TGLCamera& caseCamera = caseScene.Objects().AddNewChild<TGLCamera>();
    caseCamera.SetPosition({0, 0, 10});
    TGLSceneBuffer caseBuffer{caseScene, &caseCamera};
    caseBuffer.DepthTest = test.depthTest;
    std::vector<std::string> drawn;
    std::vector<TGLBaseSceneObject*> parents{&caseScene.Objects()};
    for (const auto& [kind, name] : test.children) {
      if (kind == kGroup) {
        parents.push_back(&parents.back()->AddNewChild<TGLDummyCube>());
      } else if (kind == kEndGroup) {
        parents.pop_back();
      } else if (kind == kOverlay) {
        parents.back()->AddNewChild<TestOverlay>().Draw = [&drawn, name = name] { drawn.emplace_back(name); };
      } else {
        auto& shape = parents.back()->AddNewChild<TestShape>();
        if (kind == kBlended) shape.Material.BlendingMode = bmAdditive;
        if (kind == kBackground) shape.SetObjectStyle(osBackground | osDirectDraw);
        shape.Draw = [&drawn, name = name] { drawn.emplace_back(name); };
      }
    }
    caseBuffer.Render(kSize, kSize);
    EXPECT_EQ(test.drawn, drawn);
  }
}

// Held back, it is drawn from inside another object, yet placed as its own parent places it.
TEST_F(RenderOrder, AHeldBackgroundIsPlacedAsWhereItStands) {
  auto& backgroundParent = scene.Objects().AddNewChild<TGLDummyCube>();
  backgroundParent.SetPosition({1, 2, 3});
  auto& background = backgroundParent.AddNewChild<TestShape>();
  background.SetObjectStyle(osBackground | osDirectDraw);
  background.SetPosition({0, 1, 0});
  auto& elsewhere = scene.Objects().AddNewChild<TGLDummyCube>();
  elsewhere.SetPosition({-4, 0, 0});
  elsewhere.SetTurnAngle(30);
  elsewhere.AddNewChild<TestShape>();
  auto& blended = elsewhere.AddNewChild<TestShape>();
  blended.Material.BlendingMode = bmAdditive;
  std::array<float, 16> placement{};
  background.Draw = [&placement] { glGetFloatv(GL_MODELVIEW_MATRIX, placement.data()); };
  buffer.DepthTest = false;  // drawn in its place
  RenderFrame();
  const std::array<float, 16> inPlace = placement;
  buffer.DepthTest = true;  // held back until the blended child inside the turned group
  RenderFrame();
  for (std::size_t i = 0; i < placement.size(); ++i) EXPECT_FLOAT_EQ(inPlace[i], placement[i]) << i;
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
