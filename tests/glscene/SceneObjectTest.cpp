/*
 * Checks how scene nodes orient themselves, compose their matrices and report changes. The angle
 * tests apply a table of setter steps to a fresh dummy cube, then compare its Direction and Up
 * within a tolerance. The loading test shows that the setters only store values between
 * BeginLoading and Loaded. The scene tests hang dummy cubes under the scene's Objects root, then
 * check the absolute matrix, child order and lookup, the scene's changed flag, and how change
 * announcements are batched between BeginUpdate and EndUpdate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "glscene/math/VectorGeometry.h"
#include "glscene/GLScene.h"

namespace {

// Compares each component against an absolute tolerance, because sin and cos of a quarter turn
// leave residues near 1e-7 rather than exact zeros.
void ExpectNear(const TAffineVector& expected, const TAffineVector& actual, float tolerance = 1e-6f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

enum class Angle { Turn, Pitch, Roll };

// Maps the enum onto the three setters, so the case table can list rotation steps as plain data.
void SetAngle(TGLBaseSceneObject& node, Angle angle, float degrees) {
  switch (angle) {
    case Angle::Turn: node.SetTurnAngle(degrees); break;
    case Angle::Pitch: node.SetPitchAngle(degrees); break;
    case Angle::Roll: node.SetRollAngle(degrees); break;
  }
}

struct AngleStep {
  Angle angle;
  float degrees;
};

// The steps run in order on a node that starts with direction (0, 0, 1) and up (0, 1, 0), and the
// expected pair is checked after the last step.
struct AngleRuleCase {
  const char* name;
  std::vector<AngleStep> steps;
  TAffineVector direction;
  TAffineVector up;
};

TEST(AngleRule, SettersRotateAboutTheNodesOwnCurrentAxes) {
  // The last two cases show that each call rotates by the difference from the stored angle: turn
  // 30 then turn 90 rotates by 30 and then 60, which ends like a single turn of 90, and a repeated
  // 90 rotates by 0.
  const AngleRuleCase cases[] = {
      {"turn 90 swings direction onto +x", {{Angle::Turn, 90}}, {1, 0, 0}, {0, 1, 0}},
      {"pitch 90 lifts direction onto +y", {{Angle::Pitch, 90}}, {0, 1, 0}, {0, 0, -1}},
      {"roll 90 tips up onto -x", {{Angle::Roll, 90}}, {0, 0, 1}, {-1, 0, 0}},
      {"roll 90 then pitch 90 (a star)", {{Angle::Roll, 90}, {Angle::Pitch, 90}}, {-1, 0, 0}, {0, 0, -1}},
      {"pitch 90 then roll 90: order matters", {{Angle::Pitch, 90}, {Angle::Roll, 90}}, {0, 1, 0}, {-1, 0, 0}},
      {"changes are relative: turn 30 then 90", {{Angle::Turn, 30}, {Angle::Turn, 90}}, {1, 0, 0}, {0, 1, 0}},
      {"setting the stored value again rotates nothing", {{Angle::Turn, 90}, {Angle::Turn, 90}}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new node for each case keeps one case's rotations out of the next.
    TGLDummyCube node;
    for (const auto& step : c.steps) SetAngle(node, step.angle, step.degrees);
    ExpectNear(c.direction, node.Direction());
    ExpectNear(c.up, node.Up());
  }
}

// Direction and Up are compared exactly here, since nothing should have rotated while loading.
TEST(AngleRule, WhileLoadingSettersOnlyStore) {
  TGLDummyCube node;
  node.BeginLoading();
  node.SetTurnAngle(90);
  node.SetPitchAngle(45);
  node.SetRollAngle(10);
  node.Loaded();
  EXPECT_EQ(90, node.TurnAngle());
  EXPECT_EQ(45, node.PitchAngle());
  EXPECT_EQ(10, node.RollAngle());
  EXPECT_EQ((TAffineVector{0, 0, 1}), node.Direction());
  EXPECT_EQ((TAffineVector{0, 1, 0}), node.Up());
  // After loading, a change rotates by the difference from the stored value only.
  node.SetTurnAngle(180);
  // With 90 stored, setting 180 turns by only 90, so direction goes from (0, 0, 1) to (1, 0, 0),
  // not to (0, 0, -1).
  ExpectNear({1, 0, 0}, node.Direction());
}

TEST(SceneNode, DirectionAndUpStayUnitAndPerpendicular) {
  TGLDummyCube node;
  node.SetDirection({0, 0, 5});
  node.SetUp({0, 3, 3});  // Up is kept as given; Direction bends towards the plane's normal
  // sqrt(0.5) is each nonzero component of a unit vector at 45 degrees, so (0, 3, 3) normalises to
  // (0, half, half).
  const float half = std::sqrt(0.5f);
  ExpectNear({0, half, half}, node.Up());
  ExpectNear({0, -half, half}, node.Direction());
  node.SetDirection({0, 1, 1});
  EXPECT_NEAR(0, VectorDotProduct(node.Direction(), node.Up()), 1e-6f);
  EXPECT_NEAR(1, VectorLength(node.Up()), 1e-6f);
  // Up given parallel to Direction still leaves a valid frame.
  node.SetUp(node.Direction());
  EXPECT_NEAR(0, VectorDotProduct(node.Direction(), node.Up()), 1e-6f);
}

// Rig turned 90 and placed at (1, 0, 0); the child's local (0, 0, 2) turns to (2, 0, 0) and is
// then moved to (3, 0, 0).
TEST(SceneNode, AbsoluteMatrixComposesLocalThenParents) {
  TGLScene scene;
  auto& rig = scene.Objects().AddNewChild<TGLDummyCube>();
  rig.SetTurnAngle(90);  // rig's z axis now points along world +x
  rig.SetPosition({1, 0, 0});
  auto& child = rig.AddNewChild<TGLDummyCube>();
  child.SetPosition({0, 0, 2});
  child.SetScale({2, 2, 2});
  ExpectNear({3, 0, 0}, child.AbsolutePosition());
  // (0, 0, 1) scaled by 2 is (0, 0, 2), plus the child offset gives (0, 0, 4), the rig's turn
  // gives (4, 0, 0), and the rig's position gives (5, 0, 0).
  ExpectNear({5, 0, 0}, VectorTransformPoint({0, 0, 1}, child.AbsoluteMatrix()));  // scaled, then the rig's turn
  // Mapping the world point (3, 0, 0) back into the parent's frame recovers the child's local
  // position.
  ExpectNear({0, 0, 2}, child.AbsoluteToParentPosition({3, 0, 0}));
}

TEST(SceneNode, ChildrenKeepOrderAndChangesMarkTheScene) {
  TGLScene scene;
  auto& a = scene.Objects().AddNewChild<TGLDummyCube>();
  a.SetName("A");
  auto& b = scene.Objects().AddNewChild<TGLDummyCube>();
  b.SetName("B");
  auto& c = b.AddNewChild<TGLDummyCube>();
  c.SetName("C");
  // Children are indexed in the order they were added, and FindChild on the root reaches C, which
  // hangs below B.
  EXPECT_EQ(&b, &scene.Objects().Child(1));
  EXPECT_EQ(&c, scene.Objects().FindChild("C"));
  EXPECT_EQ(&scene, c.Scene());

  // Clearing first means the flag can only come from the position change that follows.
  scene.ClearChanged();
  c.SetPosition({1, 2, 3});
  EXPECT_TRUE(scene.Changed());

  int announcements = 0;
  scene.SetOnChange([&] { ++announcements; });
  // Inside the update bracket, neither the position nor the structure change is announced;
  // EndUpdate announces them once, together.
  scene.BeginUpdate();
  c.SetPosition({0, 0, 0});
  c.StructureChanged();
  EXPECT_EQ(0, announcements);
  scene.EndUpdate();
  EXPECT_EQ(1, announcements);

  // RemoveChild hands the node back detached, with no parent, and B is left with no children.
  auto removed = b.RemoveChild(c);
  EXPECT_EQ(nullptr, removed->Parent());
  EXPECT_EQ(0, b.Count());
}

}  // namespace
