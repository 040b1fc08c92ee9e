/*
 * Checks skeletal actors loaded from SMD text: how bone matrices compose, how meshes are posed
 * against their bind pose, and the frame and animation state machine. Models come from the shared
 * fixtures or from MovingModel, whose root bone sits at x equal to the frame number, so a vertex's
 * x shows the frame the skeleton was posed at. The frame tests set the skeleton as the reference
 * before setting frames, because the frame setters clamp to the frames of the reference.
 * DoProgress feeds in elapsed time, and DrawMeshGeometry poses the meshes even without a GL
 * context.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "glscene/math/VectorGeometry.h"
#include "tests/formats/smd/SmdFixtures.h"

namespace {

constexpr float kHalfPi = static_cast<float>(kPi / 2);

void ExpectNear(const TAffineVector& expected, const TAffineVector& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

// A model of frames frames: root bone 0 moves to x = frame number.
std::string MovingModel(int frames) {
  std::string text = "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\n";
  // Each frame gets a time line followed by bone 0 at position (t, 0, 0) with zero rotation.
  for (int t = 0; t < frames; ++t) text += "time " + std::to_string(t) + "\n0 " + std::to_string(t) + " 0 0 0 0 0\n";
  return text + "end\ntriangles\n" + SmdTriangle("A") + "end\n";
}

TEST(BoneMatrices, EulerAnglesRotateAboutXThenYThenZThenTranslate) {
  // A quarter turn about x takes (0, 1, 0) to (0, 0, 1); the translation is added after the
  // rotation, which gives (5, 0, 1).
  ExpectNear({0, 0, 1}, VectorTransformPoint({0, 1, 0}, EulerBoneMatrix({kHalfPi, 0, 0}, {})), "rx");
  ExpectNear({5, 0, 1}, VectorTransformPoint({0, 1, 0}, EulerBoneMatrix({kHalfPi, 0, 0}, {5, 0, 0})), "moved");
  // x first: (0, 1, 0) -> (0, 0, 1); then y by pi/2: (0, 0, 1) -> (1, 0, 0).
  ExpectNear({1, 0, 0}, VectorTransformPoint({0, 1, 0}, EulerBoneMatrix({kHalfPi, kHalfPi, 0}, {})), "x then y");
}

TEST(BoneMatrices, ChildrenComposeWithTheirParentsAndTheTableFindsBonesById) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A", 1)));
  TSkeleton& skeleton = actor.Skeleton();
  const TSkeletonBone& child = skeleton.RootBones[0][0];
  // child: rotate 0.5 about x, move (0, 1, 0), then the root's move (1, 2, 3).
  ExpectNear({1, 3 + std::cos(0.5f), 3 + std::sin(0.5f)}, VectorTransformPoint({0, 1, 0}, child.GlobalMatrix), "child");
  // Bones are found by id. An id that is not in the skeleton, above or below, raises EListError
  // instead of returning null.
  EXPECT_EQ(&child, skeleton.BoneByID(1));
  EXPECT_THROW(skeleton.BoneByID(2), EListError);
  EXPECT_THROW(skeleton.BoneByID(-1), EListError);
}

TEST(BoneMatrices, ApplyPoseRightAfterBindPoseReproducesThePositionsAsRead) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A", 1) + SmdTriangle("B", 0, 2.5f)));
  auto& object = dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[0]);
  // Copies are taken first because posing overwrites Positions and Normals in place.
  const TAffineVectorList positions = object.Positions;
  const TAffineVectorList normals = object.Normals;
  // Bone space is not model space here, so the bind pose really moved the vertices.
  EXPECT_NE(positions[0], object.BindPoseMesh(0).Positions[0]);
  // Posing straight after the load must map the bone-space vertices back exactly onto the
  // positions and normals that were read.
  object.ApplyPose(false);
  for (int i = 0; i < positions.Count(); ++i) {
    ExpectNear(positions[i], object.Positions[i], "position");
    ExpectNear(normals[i], object.Normals[i], "normal");
  }
}

// The load's auto scaling and centring move the vertices after the bind pose was taken from
// them; posing at the frame the bind pose came from must land where the load put them. A model
// added afterwards was neither scaled nor centred: posing leaves it where it was read.
TEST(BoneMatrices, PosingAtFrameZeroKeepsEachModelWhereItsLoadPutIt) {
  struct Case {
    const char* name;
    TVector scaling;
    TMeshAutoCenterings centering;
  };
  // The cases cover even and uneven scaling, each centring choice on its own, and the two
  // combined.
  const Case cases[] = {
      {"neither", {1, 1, 1, 1}, 0},
      {"scaled", {2, 2, 2, 1}, 0},
      {"scaled unevenly", {2, 3, 0.5f, 1}, 0},
      {"centred", {1, 1, 1, 1}, macCenterX | macCenterY | macCenterZ},
      {"centred on y", {1, 1, 1, 1}, macCenterY},
      {"scaled and centred", {2, 2, 2, 1}, macCenterX | macCenterY | macCenterZ},
      {"scaled and centred on the barycentre", {2, 3, 0.5f, 1}, macUseBarycenter},
  };
  const std::string loaded = SmdModel(SmdTriangle("A", 1) + SmdTriangle("B", 0, 2.5f));
  const std::string added = SmdModel(SmdTriangle("C", 1, 7.09f) + SmdTriangle("D", 0, -3));
  for (const Case& c : cases) {
    // Object 0 comes from LoadSmd and object 1 from AddSmd.
    for (const int object : {0, 1}) {
      const std::string name = std::string(c.name) + (object == 0 ? ", loaded model" : ", added model");
      TGLActor actor;
      actor.SetAutoScaling(c.scaling);
      actor.SetAutoCentering(c.centering);
      LoadSmd(actor, loaded);
      AddSmd(actor, added, "more.smd");
      auto& posed = dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[object]);
      const TAffineVectorList positions = posed.Positions;
      const TAffineVectorList normals = posed.Normals;
      // Frame 0 is where the bind pose came from, so posing there must reproduce the positions the
      // load left.
      actor.Skeleton().SetCurrentFrame(actor.Skeleton().Frames[0]);
      actor.Skeleton().PoseMeshes(false);
      for (int i = 0; i < positions.Count(); ++i) {
        ExpectNear(positions[i], posed.Positions[i], name.c_str());
        ExpectNear(normals[i], posed.Normals[i], name.c_str());
      }
    }
  }
}

// A single-frame stripe reports end frame -1: progress never finds a next frame, drawing leaves
// every position bitwise unchanged, and asking for frame 5 clamps the current frame to -1.
TEST(ActorFrames, AFreshStripeShowsItsFileOnEveryFrame) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A", 1)));
  const TAffineVectorList positions = actor.MeshObjects()[0].Positions;
  EXPECT_EQ(0, actor.StartFrame());
  EXPECT_EQ(-1, actor.EndFrame());
  EXPECT_EQ(0, actor.CurrentFrame());
  TRenderContextInfo rci;
  for (int i = 0; i < 5; ++i) {
    actor.DoProgress({0.5, 0.5 * i});
    EXPECT_EQ(-1, actor.NextFrameIndex());
  }
  actor.DrawMeshGeometry(rci);
  for (int i = 0; i < positions.Count(); ++i) EXPECT_EQ(positions[i], actor.MeshObjects()[0].Positions[i]);
  actor.SetCurrentFrame(5);
  EXPECT_EQ(-1, actor.CurrentFrame());
}

TEST(ActorFrames, TheNextFrameFollowsTheAnimationMode) {
  struct Case {
    TActorAnimationMode mode;
    int current;
    int next;
  };
  // Frames 2 to 5 of 8.
  const Case cases[] = {
      {aamNone, 3, 4},          {aamPlayOnce, 5, 5},     {aamLoop, 4, 5},          {aamLoop, 5, 2},
      {aamBounceForward, 5, 2}, {aamBounceBackward, 3, 2}, {aamLoopBackward, 2, 5}, {aamExternal, 3, 3},
  };
  for (const Case& c : cases) {
    TGLActor actor;
    LoadSmd(actor, MovingModel(8));
    actor.SetReference(aarSkeleton);
    actor.SetEndFrame(5);
    actor.SetStartFrame(2);
    actor.SetCurrentFrame(c.current);
    actor.SetAnimationMode(c.mode);
    EXPECT_EQ(c.next, actor.NextFrameIndex()) << c.mode << " at " << c.current;
  }
}

TEST(ActorFrames, FrameSettersClampAndDragEachOther) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(8));
  actor.SetReference(aarSkeleton);
  int changes = 0;
  actor.OnFrameChanged = [&changes](TGLActor&) { ++changes; };
  // With eight frames the last valid index is 7, so 9 is rejected and the end frame keeps its
  // value.
  actor.SetEndFrame(9);  // out of range: ignored
  EXPECT_EQ(-1, actor.EndFrame());
  actor.SetEndFrame(6);
  // The current frame moves from 0 up to 4.
  actor.SetStartFrame(4);  // moves the current frame up to it
  EXPECT_EQ(4, actor.CurrentFrame());
  actor.SetEndFrame(3);  // below the start, still stored; the current frame follows it down
  EXPECT_EQ(3, actor.CurrentFrame());
  // The current frame is clamped to the skeleton's range 0 to 7, not to the start and end frames.
  actor.SetCurrentFrame(-4);
  EXPECT_EQ(0, actor.CurrentFrame());
  actor.SetCurrentFrame(20);
  EXPECT_EQ(7, actor.CurrentFrame());
  // The handler runs only when the current frame actually changes: 0 to 4, 4 to 3, 3 to 0 and 0 to
  // 7; setting the end frame to 6 moved nothing.
  EXPECT_EQ(4, changes);
}

TEST(ActorFrames, PlayOnceAndBounceModesTurnAtTheirEnds) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(4));
  actor.SetReference(aarSkeleton);
  actor.SetEndFrame(3);
  actor.SetAnimationMode(aamBounceForward);
  // Reaching the end frame flips bounce-forward to bounce-backward, and reaching frame 0 flips it
  // back.
  actor.SetCurrentFrame(3);
  EXPECT_EQ(aamBounceBackward, actor.AnimationMode());
  actor.SetCurrentFrame(0);
  EXPECT_EQ(aamBounceForward, actor.AnimationMode());
  actor.SetAnimationMode(aamPlayOnce);
  // Reaching the end frame under play-once stops the animation by switching the mode to aamNone.
  actor.NextFrame(3);
  EXPECT_EQ(aamNone, actor.AnimationMode());
}

TEST(ActorFrames, ALoopedAnimationAdvancesOnlyAfterMoreThanOneInterval) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(10));
  // The load creates one animation named after the file, and the lookup ignores case, as "stripe"
  // and "Tail" in the later tests also show.
  actor.SwitchToAnimation("STRIPE");
  actor.SetAnimationMode(aamLoop);
  ASSERT_EQ(aarSkeleton, actor.Reference());
  ASSERT_EQ(9, actor.EndFrame());
  int ends = 0;
  actor.OnEndFrameReached = [&ends](TGLActor&) { ++ends; };
  // The calls show a frame interval of 0.1: exactly 0.1 elapsed does not advance the frame, and
  // 0.1001 does.
  actor.DoProgress({0.1, 0.1});
  EXPECT_EQ(0, actor.CurrentFrame());
  actor.DoProgress({0.0001, 0.1001});
  EXPECT_EQ(1, actor.CurrentFrame());
  actor.DoProgress({0.85, 0.9501});  // 8.5 more intervals: 8 frames
  EXPECT_EQ(9, actor.CurrentFrame());
  EXPECT_EQ(1, ends);
  // 0.9 of the 0.9501 elapsed was used for 9 frames, leaving 0.0501; adding 0.06 gives 0.1101,
  // which passes an interval and wraps frame 9 to 0.
  actor.DoProgress({0.06, 1.0101});
  EXPECT_EQ(0, actor.CurrentFrame());
}

TEST(ActorFrames, TheGeometryStepPosesTheSkeletonBetweenFrames) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(3));
  actor.SwitchToAnimation("stripe");
  actor.SetAnimationMode(aamLoop);
  actor.SetCurrentFrameDelta(0.25f);
  TRenderContextInfo rci;
  actor.DrawMeshGeometry(rci);  // no GL context: there are no visible face groups to draw
  // Frame 0 at x 0, interpolated a quarter of the way towards frame 1 at x 1, gives 0.25.
  EXPECT_FLOAT_EQ(0.25f, actor.MeshObjects()[0].Positions[0].x);
  actor.SetFrameInterpolation(afpNone);
  actor.SetCurrentFrame(2);
  actor.DrawMeshGeometry(rci);
  // Without interpolation the pose is exactly frame 2's root position.
  EXPECT_FLOAT_EQ(2, actor.MeshObjects()[0].Positions[0].x);
}

TEST(ActorFrames, ASmoothSwitchHappensWithTheNextWholeFrame) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(6));
  TActorAnimation& tail = actor.Animations.Add();
  tail.Name = "tail";
  tail.SetReference(aarSkeleton);
  tail.SetEndFrame(5);
  tail.SetStartFrame(4);
  actor.SwitchToAnimation("stripe");
  actor.SetAnimationMode(aamLoop);
  actor.SwitchToAnimation("Tail", true);
  // A smooth switch points the next frame at the target animation's start frame.
  EXPECT_EQ(4, actor.NextFrameIndex());
  actor.DoProgress({0.05, 0.05});
  EXPECT_EQ(0, actor.CurrentFrame());
  // 0.11 in total completes a whole frame, and at that frame the actor takes over the tail
  // animation: its start frame, a zero delta and no pending target.
  actor.DoProgress({0.06, 0.11});
  EXPECT_EQ(nullptr, actor.TargetSmoothAnimation());
  EXPECT_EQ(4, actor.StartFrame());
  EXPECT_EQ(4, actor.CurrentFrame());
  EXPECT_EQ(0, actor.CurrentFrameDelta());
  actor.DoProgress({0.11, 0.22});
  EXPECT_EQ(5, actor.CurrentFrame());
}

TEST(ActorAnimations, SettersClampToTheReferencesFrames) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(5));
  TActorAnimation& animation = actor.Animations.Add();
  // A new animation refers to morph frames, and this model has none, so the end frame clamps to 0.
  animation.SetEndFrame(3);  // aarMorph: no frames
  EXPECT_EQ(0, animation.EndFrame());
  animation.SetReference(aarSkeleton);
  // Raising the start to 3 drags the end frame up with it; with five frames, 9 then clamps to 4.
  animation.SetStartFrame(3);
  EXPECT_EQ(3, animation.EndFrame());
  animation.SetEndFrame(9);
  EXPECT_EQ(4, animation.EndFrame());
  // Lowering the end to 1 drags the start down with it, and aarNone resets both to 0.
  animation.SetEndFrame(1);
  EXPECT_EQ(1, animation.StartFrame());
  animation.SetReference(aarNone);
  EXPECT_EQ(0, animation.StartFrame());
  EXPECT_EQ(0, animation.EndFrame());
}

TEST(ActorAnimations, ASecondLoadClearsTheAnimationsFirst) {
  TGLActor actor;
  LoadSmd(actor, MovingModel(2));
  actor.Animations.Add().Name = "extra";
  // The only animation left is named after the new file without its extension.
  LoadSmd(actor, MovingModel(2), "other.smd");
  ASSERT_EQ(1, actor.Animations.Count());
  EXPECT_EQ("other", actor.Animations[0].Name);
}

}  // namespace
