// The validation pass, one row per rule: a small sound model broken in exactly one way gives
// exactly one finding, with its place, and only under the check the rule belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "mesh/GLActor.h"
#include "mesh/ModelValidation.h"
#include "tests/formats/smd/SmdFixtures.h"

namespace {

// A face group kind the pass does not know.
class TOtherFaceGroup : public TFaceGroup {
 public:
  void AddToTriangles(TAffineVectorList&, TAffineVectorList*, TAffineVectorList*) const override {}
  int TriangleCount() const override { return 0; }
  void Reverse() override {}
};

// Mesh object 0: two SMD triangles on two bones ("A" on bone 1, "B" on bone 0), with their own
// normal and texture indices. Mesh object 1, "box": one triangle drawn by vertex index, with
// texture and lightmap coordinates.
void BuildSoundModel(TGLActor& actor) {
  // The cases below depend on what this load gives mesh object 0, as their expected texts show: no
  // name, 6 positions, normals and texture coordinates, 3 corners in face group 0, and a skeleton
  // whose frame 0 has 2 positions and 2 rotations.
  LoadSmd(actor, SmdModel(SmdTriangle("A", 1) + SmdTriangle("B", 0, 2.5f)));
  TMeshObject& box = actor.MeshObjects().AddNew<TMeshObject>();
  box.Name = "box";
  box.Mode = mdmFaceGroups;
  auto& group = box.FaceGroups.AddNew<TFGVertexIndexList>();
  for (const TAffineVector& p : {TAffineVector{0, 0, 0}, TAffineVector{1, 0, 0}, TAffineVector{0, 1, 0}}) {
    box.Normals.Add({0, 0, 1});
    box.TexCoords.Add({p.x, p.y, 0});
    box.LightMapTexCoords.Add({p.x, p.y});
    // The index that Positions.Add returns becomes the corner's vertex index, so the group's
    // corners 0, 1 and 2 name positions 0, 1 and 2.
    group.Add(box.Positions.Add(p));
  }
}

// A dynamic_cast to a reference throws std::bad_cast if object 0 has another type, so a change in
// the fixture fails the test at once instead of reading the wrong type.
TSkeletonMeshObject& Stripe(TGLActor& actor) { return dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[0]); }
TFGVertexNormalTexIndexList& StripeGroup(TGLActor& actor) {
  return dynamic_cast<TFGVertexNormalTexIndexList&>(Stripe(actor).FaceGroups[0]);
}
TMeshObject& Box(TGLActor& actor) { return actor.MeshObjects()[1]; }
TFGVertexIndexList& BoxGroup(TGLActor& actor) { return dynamic_cast<TFGVertexIndexList&>(Box(actor).FaceGroups[0]); }

TEST(ModelValidation, ASoundModelHasNoFindings) {
  TGLActor actor;
  BuildSoundModel(actor);
  EXPECT_EQ("", FindingsText(ValidateModel(actor, mcAllChecks)));
}

TEST(ModelValidation, EachBrokenRuleIsOneFindingWithItsPlaceUnderItsCheck) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Places are spelt the way the findings spell them: the index, then the name in quotes. The
  // quotes are empty for the stripe, which has no name.
  const std::string stripe = "mesh object 0 (\"\")";
  const std::string box = "mesh object 1 (\"box\")";
  struct Case {
    TModelCheck check;
    std::function<void(TGLActor&)> breakIt;
    std::string finding;
  };
  // Each case breaks one rule of a freshly built sound model, and its numbers come from that
  // model. For example, the box has 3 positions, so one more normal gives "4 and 3".
  const Case cases[] = {
      {mcStructure,
       [](TGLActor& a) {
         Box(a).Normals.Add({0, 0, 1});
       },
       box + ": normals and positions differ in count (4 and 3)"},
      {mcStructure,
       [](TGLActor& a) {
         // The lightmap coordinates grow too, from 3 to 4, to stay one per texture coordinate.
         // Without this line a second finding, "3 for 4", would appear.
         Box(a).TexCoords.Add({});
         Box(a).LightMapTexCoords.Add({});
       },
       box + ": texture coordinates are neither none nor one per position (4 for 3 positions)"},
      {mcStructure, [](TGLActor& a) { Box(a).LightMapTexCoords.Add({}); },
       box + ": lightmap coordinates are neither none nor one per texture coordinate (4 for 3)"},
      {mcStructure, [](TGLActor& a) { Box(a).FaceGroups.AddNew<TOtherFaceGroup>(); },
       box + ", face group 1: a face group of another kind than an index list"},
      {mcStructure, [](TGLActor& a) { BoxGroup(a).Add(0); },
       box + ", face group 0: a triangle list of 4 corners, which are not whole triangles"},
      {mcStructure, [](TGLActor& a) { BoxGroup(a).VertexIndices[2] = 3; },
       box + ", face group 0, corner 2: vertex index 3 outside the 3 positions"},
      {mcStructure, [](TGLActor& a) { StripeGroup(a).NormalIndices.Add(0); },
       stripe + ", face group 0: normal indices and vertex indices differ in count (4 and 3)"},
      {mcStructure, [](TGLActor& a) { StripeGroup(a).NormalIndices[1] = 6; },
       stripe + ", face group 0, corner 1: normal index 6 outside the 6 normals"},
      {mcStructure, [](TGLActor& a) { StripeGroup(a).TexCoordIndices.SetCount(2); },
       stripe + ", face group 0: texture coordinate indices and vertex indices differ in count (2 and 3)"},
      {mcStructure, [](TGLActor& a) { StripeGroup(a).TexCoordIndices[0] = -1; },
       stripe + ", face group 0, corner 0: texture coordinate index -1 outside the 6 texture coordinates"},
      {mcStructure, [](TGLActor& a) { Stripe(a).SetVerticeBoneWeightCount(5); },
       stripe + ": bone weights and positions differ in count (5 and 6)"},
      {mcStructure, [](TGLActor& a) { Stripe(a).VerticesBonesWeights(4, 0).BoneID = 9; },
       stripe + ", vertex 4, weight 0: bound to bone 9, which the skeleton does not have"},
      {mcStructure, [](TGLActor& a) { a.Skeleton().Frames[0].Rotation.Add({}); },
       "frame 0 (\"stripe.smd time 0\"): positions and rotations differ in count (2 and 3)"},
      {mcUnitNormals,
       [](TGLActor& a) {
         Box(a).Normals[1] = {0, 0, 5};
       },
       box + ", normal 1: normal (0, 0, 5) is neither a unit vector nor zero"},
      {mcFiniteNumbers, [&](TGLActor& a) { Box(a).Positions[0].x = infinity; },
       box + ", position 0: position (inf, 0, 0) is not finite"},
      {mcFiniteNumbers, [&](TGLActor& a) { Stripe(a).TexCoords[5].y = nan; },
       stripe + ", texture coordinate 5: texture coordinate (0, nan, 0) is not finite"},
      {mcFiniteNumbers, [&](TGLActor& a) { a.Skeleton().Frames[0].Rotation[1].z = -infinity; },
       "frame 0 (\"stripe.smd time 0\"), bone 1: position or rotation is not finite"},
  };
  // Every case starts from a new actor, so one case's breakage never carries into the next.
  for (const Case& c : cases) {
    TGLActor actor;
    BuildSoundModel(actor);
    c.breakIt(actor);
    const std::vector<TModelFinding> findings = ValidateModel(actor, mcAllChecks);
    // An ASSERT inside the loop leaves the whole test, so the cases after a wrong count do not
    // run. The message shows the expected text and everything that was found.
    ASSERT_EQ(1u, findings.size()) << c.finding << "\ngot: " << FindingsText(findings);
    EXPECT_EQ(c.finding, findings[0].Text());
    // With only this case's check masked out, the broken model must give nothing. This shows that
    // the finding belongs to c.check and that no other check also catches it.
    EXPECT_EQ("", FindingsText(ValidateModel(actor, mcAllChecks & ~c.check))) << c.finding;
  }
}

}  // namespace
