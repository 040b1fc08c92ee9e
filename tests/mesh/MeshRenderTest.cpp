#include <GL/gl.h>
#include <dlfcn.h>

#include "mesh/GLActor.h"
#include "tests/formats/smd/SmdFixtures.h"
#include "tests/glscene/OffscreenScene.h"

namespace {

// The emission colour of every material applied to front faces, in order: the materials here
// differ in it alone, so it tells which material was applied, and how often.
std::vector<std::array<float, 4>> gAppliedEmissions;

}  // namespace

// Stands in front of the driver's entry point for the whole test program (the executable's own
// definition wins), notes what the materials set and hands every call on to the driver.
extern "C" void glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
  using Entry = void (*)(GLenum, GLenum, const GLfloat*);
  static const auto driver = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "glMaterialfv"));
  if (face == GL_FRONT && name == GL_EMISSION) gAppliedEmissions.push_back({values[0], values[1], values[2], values[3]});
  driver(face, name, values);
}

namespace {

// The quad (-0.5, -0.25) .. (0.5, 0.25) at z = 0, facing the camera, as two SMD triangles; x moves
// it sideways.
std::string StripTriangles(const std::string& first, const std::string& second, float z = 0, float x = 0) {
  const std::string n = " 0 0 1 0 0\n";
  const std::string zs = " " + std::to_string(z);
  const std::string left = "0 " + std::to_string(x - 0.5f), right = "0 " + std::to_string(x + 0.5f);
  return first + "\n" + left + " -0.25" + zs + n + right + " -0.25" + zs + n + right + " 0.25" + zs + n + second +
         "\n" + left + " -0.25" + zs + n + right + " 0.25" + zs + n + left + " 0.25" + zs + n;
}

// One bone; skeleton: its frames, by default one that leaves it at the origin.
std::string StripModel(const std::string& triangles, const std::string& skeleton = "time 0\n0 0 0 0 0 0 0\n") {
  return "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\n" + skeleton + "end\ntriangles\n" + triangles + "end\n";
}

// A material that shows exactly its emission colour: no ambient or diffuse response.
TGLLibMaterial& AddFlat(TGLMaterialLibrary& library, const std::string& name, TColorVector emission) {
  TGLLibMaterial& material = library.Add(name);
  material.Material.FrontProperties.Ambient.SetColor({0, 0, 0, 1});
  material.Material.FrontProperties.Diffuse.SetColor({0, 0, 0, 1});
  material.Material.FrontProperties.Emission.SetColor(emission);
  return material;
}

constexpr std::array<int, 4> kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

class MeshRender : public OffscreenScene {
 protected:
  void SetUp() override {
    OffscreenScene::SetUp();
    AddFlat(library, "Red", {1, 0, 0, 1});
    AddFlat(library, "Green", {0, 1, 0, 1});
    AddFlat(library, "Blue", {0, 0, 1, 1});
  }

  template <class Mesh>
  Mesh& AddMesh(const std::string& text, const std::string& ownMaterial = "Red") {
    Mesh& mesh = scene.Objects().AddNewChild<Mesh>();
    mesh.Material.SetMaterialLibrary(&library);
    mesh.Material.SetLibMaterialName(ownMaterial);
    LoadSmd(mesh, text);
    return mesh;
  }

  // Pixels equal to colour, as a mask.
  std::vector<bool> Mask(const std::array<int, 4>& colour) {
    const Image image = context->ReadPixels();
    std::vector<bool> mask;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
      mask.push_back(std::equal(colour.begin(), colour.end(), image.pixels.begin() + static_cast<long>(i)));
    return mask;
  }

  TGLMaterialLibrary library;
};

TEST_F(MeshRender, AStripWithItsOwnLibraryMaterialCoversTheQuadsPixels) {
  auto& reference = scene.Objects().AddNewChild<TestShape>();
  reference.Material.SetMaterialLibrary(&library);
  reference.Material.SetLibMaterialName("Red");
  reference.Draw = [] {
    glBegin(GL_TRIANGLES);
    const float corners[6][2] = {{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f},
                                 {-0.5f, -0.25f}, {0.5f, 0.25f},  {-0.5f, 0.25f}};
    for (const auto& v : corners) glVertex3f(v[0], v[1], 0);
    glEnd();
  };
  RenderFrame();
  const std::vector<bool> expected = Mask(kRed);
  scene.Objects().RemoveChild(reference);
  const int covered = static_cast<int>(std::count(expected.begin(), expected.end(), true));
  EXPECT_GT(covered, 500);  // about 38 x 19 pixels
  // The face groups' names play no part: the object's own library material covers every face.
  AddMesh<TGLActor>(StripModel(StripTriangles("Green", "skin.bmp")));
  RenderFrame();
  EXPECT_EQ(expected, Mask(kRed));
  EXPECT_EQ(kBlack, PixelAt(2, 2));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(MeshRender, OwnLibraryFaceGroupsDrawInRunsOrGroupedByMaterial) {
  // Groups Green, Green (both behind), Blue, Green where the last two cover the same pixels at
  // the same depth: with the depth test passing only when nearer, whichever is drawn first shows.
  // Runs switch material at every change (own Red, then Green for the first two, Blue, Green);
  // grouping applies each material once (own Red, then Green, Blue).
  struct Case {
    bool groupByMaterial;
    std::array<int, 4> shown;
    std::vector<std::array<float, 4>> applied;
  };
  const std::array<float, 4> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const Case cases[] = {{false, kBlue, {red, green, blue, green}}, {true, kGreen, {red, green, blue}}};
  for (const Case& c : cases) {
    // The reader joins equal neighbours into one group: the second is renamed after reading.
    auto& mesh = AddMesh<TGLFreeForm>(StripModel(StripTriangles("Green", "Red", -1) + StripTriangles("Blue", "Blue") +
                                                 StripTriangles("Green", "Green")));
    mesh.MeshObjects()[0].FaceGroups[1].MaterialName = "Green";
    mesh.SetMaterialLibrary(&library);
    dynamic_cast<TMeshObject&>(mesh.MeshObjects()[0]).GroupByMaterial = c.groupByMaterial;
    ASSERT_EQ(4, mesh.MeshObjects()[0].FaceGroups.Count());
    gAppliedEmissions.clear();
    RenderFrame();
    EXPECT_EQ(c.applied, gAppliedEmissions) << c.groupByMaterial;
    EXPECT_EQ(c.shown, PixelAt(kSize / 2 + 4, kSize / 2 + 3)) << c.groupByMaterial;
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    scene.Objects().RemoveChild(mesh);
  }
}

TEST_F(MeshRender, AFaceGroupWithAnUnknownMaterialKeepsTheCurrentOne) {
  auto& mesh = AddMesh<TGLFreeForm>(StripModel(StripTriangles("Blue", "Nowhere")), "Red");
  mesh.SetMaterialLibrary(&library);
  RenderFrame();
  // The second triangle (upper left) changes nothing: it is drawn in the state Blue left.
  EXPECT_EQ(kBlue, PixelAt(kSize / 2 + 6, kSize / 2 + 3));
  EXPECT_EQ(kBlue, PixelAt(kSize / 2 - 6, kSize / 2 - 3));
}

TEST_F(MeshRender, InvisibleMeshObjectsAreNotDrawn) {
  auto& mesh = AddMesh<TGLActor>(StripModel(StripTriangles("A", "A")));
  mesh.MeshObjects()[0].Visible = false;
  RenderFrame();
  EXPECT_EQ(kBlack, PixelAt(kSize / 2, kSize / 2));
}

TEST_F(MeshRender, InvertedNormalsShowBackFacesAndRestoreTheWinding) {
  auto& mesh = AddMesh<TGLActor>(StripModel(StripTriangles("A", "A")));
  RenderFrame();
  EXPECT_EQ(kRed, PixelAt(kSize / 2, kSize / 2));
  mesh.SetNormalsOrientation(mnoInvert);
  RenderFrame();
  EXPECT_EQ(kBlack, PixelAt(kSize / 2, kSize / 2)) << "front faces are culled as back faces";
  GLint winding = 0;
  glGetIntegerv(GL_FRONT_FACE, &winding);
  EXPECT_EQ(GL_CCW, winding);
}

// Counts geometry draws to tell compiled from direct drawing.
template <class Mesh>
class CountingMesh : public Mesh {
 public:
  int draws = 0;
  void DrawMeshGeometry(TRenderContextInfo& rci) override {
    ++draws;
    Mesh::DrawMeshGeometry(rci);
  }
};

TEST_F(MeshRender, FreeFormsAndStillActorsReplayTheirListWhileAnimatingActorsDrawEveryFrame) {
  auto& form = AddMesh<CountingMesh<TGLFreeForm>>(StripModel(StripTriangles("A", "A")));
  auto& still = AddMesh<CountingMesh<TGLActor>>(StripModel(StripTriangles("A", "A")));
  auto& animating = AddMesh<CountingMesh<TGLActor>>(StripModel(StripTriangles("A", "A")));
  animating.SetAnimationMode(aamLoop);
  for (int frame = 0; frame < 3; ++frame) RenderFrame();
  EXPECT_EQ(1, form.draws);
  EXPECT_EQ(1, still.draws);
  EXPECT_EQ(3, animating.draws);
  form.SetNormalsOrientation(mnoInvert);
  animating.SetAnimationMode(aamNone);
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(2, form.draws);
  EXPECT_EQ(4, animating.draws) << "compiled once it stands still";
  still.SetAnimationMode(aamBounceForward);
  RenderFrame();
  EXPECT_EQ(2, still.draws);
}

// A still actor draws from its compiled list; whatever changes its picture must show at the next
// draw all the same. The fixture's quad moves 0.75 to the right in its second frame.
TEST_F(MeshRender, ChangesToAStillActorShowAtTheNextDraw) {
  const std::string quad = StripTriangles("A", "A");
  const std::string twoFrames = StripModel(quad, "time 0\n0 0 0 0 0 0 0\ntime 1\n0 0.75 0 0 0 0 0\n");
  const std::string movedLeft = StripModel(StripTriangles("A", "A", 0, -0.75f));
  const auto nothing = [](TGLActor&) {};
  const auto halfway = [](TGLActor& actor) { actor.SetCurrentFrameDelta(0.5f); };
  struct Case {
    const char* name;
    std::function<void(TGLActor&)> before, change;
    // At the picture's middle row: left of the middle, the middle, right of the middle.
    std::array<std::array<int, 4>, 3> shown;
  };
  const Case cases[] = {
      {"nothing", nothing, nothing, {kRed, kRed, kBlack}},
      {"frame", nothing, [](TGLActor& actor) { actor.SetCurrentFrame(1); }, {kBlack, kBlack, kRed}},
      {"frame delta", nothing, halfway, {kBlack, kRed, kRed}},
      {"interpolation", halfway, [](TGLActor& actor) { actor.SetFrameInterpolation(afpNone); }, {kRed, kRed, kBlack}},
      {"geometry", nothing, [&movedLeft](TGLActor& actor) { LoadSmd(actor, movedLeft); }, {kRed, kBlack, kBlack}},
      {"material",
       nothing,
       [](TGLActor& actor) { actor.Material.SetLibMaterialName("Green"); },
       {kGreen, kGreen, kBlack}},
      // The bone sits at the quad's middle.
      {"skeleton overlay", nothing, [](TGLActor& actor) { actor.SetOverlaySkeleton(true); }, {kRed, kWhite, kBlack}},
  };
  const std::array<int, 3> columns{20, kSize / 2, kSize - 6};
  for (const Case& c : cases) {
    auto& actor = AddMesh<CountingMesh<TGLActor>>(twoFrames);
    actor.SwitchToAnimation("stripe");
    c.before(actor);
    RenderFrame();
    RenderFrame();
    ASSERT_EQ(1, actor.draws) << c.name << ": the still actor draws from its list";
    c.change(actor);
    RenderFrame();
    for (std::size_t i = 0; i < columns.size(); ++i)
      EXPECT_EQ(c.shown[i], PixelAt(columns[i], kSize / 2)) << c.name << ", column " << columns[i];
    scene.Objects().RemoveChild(actor);
  }
}

TEST_F(MeshRender, IndexListFaceGroupsDrawThroughVertexArrays) {
  auto& mesh = scene.Objects().AddNewChild<TGLFreeForm>();
  mesh.Material.SetMaterialLibrary(&library);
  mesh.Material.SetLibMaterialName("Green");
  auto& object = mesh.MeshObjects().AddNew<TMeshObject>();
  object.Mode = mdmFaceGroups;
  for (TAffineVector p : {TAffineVector{-0.5f, -0.25f, 0}, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}, {-0.5f, 0.25f, 0}}) {
    object.Positions.Add(p);
    object.Normals.Add({0, 0, 1});
  }
  for (TFaceGroupPrimitive primitive : {fgpQuads, fgpTriangleFan}) {
    object.FaceGroups.Clear();
    auto& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
    group.Mode = primitive;
    for (int i : {0, 1, 2, 3}) group.Add(i);
    mesh.StructureChanged();
    RenderFrame();
    EXPECT_EQ(kGreen, PixelAt(kSize / 2, kSize / 2)) << FaceGroupPrimitiveName(primitive);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  }
  // An index past the positions draws nothing rather than reading outside the arrays.
  dynamic_cast<TFGVertexIndexList&>(object.FaceGroups[0]).Add(99);
  mesh.StructureChanged();
  RenderFrame();
  EXPECT_EQ(kBlack, PixelAt(kSize / 2, kSize / 2));
}

TEST_F(MeshRender, PerVertexColoursDriveTheColourMaterial) {
  auto& mesh = scene.Objects().AddNewChild<TGLFreeForm>();
  auto& object = mesh.MeshObjects().AddNew<TMeshObject>();
  object.Mode = mdmTriangles;
  for (TAffineVector p : {TAffineVector{-0.5f, -0.25f, 0}, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}}) {
    object.Positions.Add(p);
    object.Colors.Add({0, 0, 1, 1});
  }
  RenderFrame();
  // Lighting without lights: the scene ambient (0.2) times the blue ambient the colour drives.
  EXPECT_EQ((std::array<int, 4>{0, 0, 51, 255}), PixelAt(kSize / 2 + 6, kSize / 2 + 3));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

// The strip lies between the camera and the bone, so only an overlay drawn without the depth
// test shows the bone's point.
TEST_F(MeshRender, TheSkeletonOverlayDrawsOnTopOfTheMesh) {
  auto& actor = AddMesh<TGLActor>(StripModel(StripTriangles("A", "A", 1)));
  actor.SetOverlaySkeleton(true);
  RenderFrame();
  EXPECT_EQ(kWhite, PixelAt(kSize / 2, kSize / 2));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

}  // namespace
