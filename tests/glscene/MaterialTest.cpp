/*
 * Checks the OpenGL state materials leave in an offscreen context. Applying a library material
 * through a user material sets blending, the texture environment, filters, sphere mapping and face
 * colours, and UnApply switches them off again. Further tests cover the fallback when the library
 * entry is missing, the viewer's per-frame settings, texel choice under sphere mapping, and
 * library destruction watchers.
 */
#include <GL/gl.h>

#include <array>
#include <vector>

#include "tests/glscene/OffscreenScene.h"

namespace {

// A 2 x 2 RGB picture: left column red, right column green.
std::shared_ptr<const Image> RedGreenPicture() {
  auto image = std::make_shared<Image>();
  image->width = 2;
  image->height = 2;
  image->channels = 3;
  // Twelve bytes: 2 rows × 2 pixels × 3 channels, with each row laid out red then green.
  image->pixels = {255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0};
  return image;
}

std::array<float, 4> MaterialColor(GLenum face, GLenum which) {
  std::array<float, 4> color{};
  glGetMaterialfv(face, which, color.data());
  return color;
}

std::array<float, 4> Array(const TColorVector& c) { return {c.red, c.green, c.blue, c.alpha}; }

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

GLint TexEnv(GLenum name) {
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
  return value;
}

GLint TexParameter(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

using MaterialState = OffscreenScene;

// Both kinds of material the saver uses: the plain decal one and the additive, blended chrome.
TEST_F(MaterialState, ApplyLeavesExactlyTheDescribedOpenGLState) {
  struct Case {
    const char* name;
    TBlendingMode blending;
    TGLTextureMode mode;
    TGLMinFilter minFilter;
    GLint glMode;
    GLint glMinFilter;
  };
  const Case cases[] = {
      {"decal, opaque, trilinear", bmOpaque, tmDecal, miLinearMipmapLinear, GL_DECAL, GL_LINEAR_MIPMAP_LINEAR},
      {"blend, additive, linear", bmAdditive, tmBlend, miLinear, GL_BLEND, GL_LINEAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGLMaterialLibrary library;
    // The material is held by reference in the library, so the settings below are what the user
    // material picks up through the name "m".
    TGLMaterial& material = library.AddTextureMaterial("m", RedGreenPicture()).Material;
    material.BlendingMode = c.blending;
    material.Texture.TextureMode = c.mode;
    material.Texture.MinFilter = c.minFilter;
    material.Texture.MappingMode = tmmSphere;
    // Only front ambient, front emission and back diffuse are set, so every other colour must keep
    // the OpenGL default checked further down.
    material.FrontProperties.Ambient.SetColor({0.47451f, 0.427451f, 0.443137f, 0.587f});
    material.FrontProperties.Emission.SetColor({0.47451f, 0.443137f, 0.427451f, 0.468f});
    material.BackProperties.Diffuse.SetColor({0.435294f, 0.427451f, 0.443137f, 0.77f});
    material.FrontProperties.Shininess = 12;

    TGLStateCache cache;
    TRenderContextInfo rci;
    rci.stateCache = &cache;
    TGLMaterial user;
    user.SetMaterialLibrary(&library);
    user.SetLibMaterialName("m");
    user.Apply(rci);

    // GL_BLEND must be on exactly when the mode is not opaque, and additive blending uses source
    // alpha and one.
    EXPECT_EQ(c.blending != bmOpaque, glIsEnabled(GL_BLEND) == GL_TRUE);
    if (c.blending == bmAdditive) {
      EXPECT_EQ(GL_SRC_ALPHA, Integer(GL_BLEND_SRC));
      EXPECT_EQ(GL_ONE, Integer(GL_BLEND_DST));
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(c.glMode, TexEnv(GL_TEXTURE_ENV_MODE));
    // The array is pre-filled with ones so that the all-zero expectation proves the query really
    // wrote the colour.
    std::array<float, 4> envColor{1, 1, 1, 1};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor.data());
    EXPECT_EQ((std::array<float, 4>{0, 0, 0, 0}), envColor);
    EXPECT_EQ(c.glMinFilter, TexParameter(GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_LINEAR, TexParameter(GL_TEXTURE_MAG_FILTER));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint genMode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &genMode);
    EXPECT_EQ(GL_SPHERE_MAP, genMode);

    EXPECT_EQ(Array(material.FrontProperties.Ambient.Color()), MaterialColor(GL_FRONT, GL_AMBIENT));
    EXPECT_EQ(Array(material.FrontProperties.Emission.Color()), MaterialColor(GL_FRONT, GL_EMISSION));
    // Front diffuse, front specular and back ambient were never set, so OpenGL's defaults must
    // survive Apply.
    EXPECT_EQ((std::array<float, 4>{0.8f, 0.8f, 0.8f, 1}), MaterialColor(GL_FRONT, GL_DIFFUSE));
    EXPECT_EQ((std::array<float, 4>{0, 0, 0, 1}), MaterialColor(GL_FRONT, GL_SPECULAR));
    EXPECT_EQ(Array(material.BackProperties.Diffuse.Color()), MaterialColor(GL_BACK, GL_DIFFUSE));
    EXPECT_EQ((std::array<float, 4>{0.2f, 0.2f, 0.2f, 1}), MaterialColor(GL_BACK, GL_AMBIENT));
    EXPECT_EQ(12, MaterialColor(GL_FRONT, GL_SHININESS)[0]);

    // After UnApply, texturing, sphere generation and blending must all be off again in both
    // cases.
    EXPECT_FALSE(user.UnApply(rci)) << "no material here asks for a second pass";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
  }
}

TEST_F(MaterialState, AMissingLibraryMaterialFallsBackToTheObjectsOwnSettings) {
  TGLMaterialLibrary library;
  TGLMaterial material;
  material.BlendingMode = bmAdditive;
  material.SetMaterialLibrary(&library);
  material.SetLibMaterialName("absent");
  // While no entry named "absent" exists, LibMaterial is null and Blended answers from the
  // material's own additive mode.
  EXPECT_EQ(nullptr, material.LibMaterial());
  EXPECT_TRUE(material.Blended());
  // An entry added later under that name takes over on the next query, without the name being set
  // again.
  library.Add("absent").Material.BlendingMode = bmOpaque;
  EXPECT_FALSE(material.Blended());
}

TEST_F(MaterialState, TheViewerSetsItsBufferSettingsForEveryFrame) {
  RenderFrame();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(GL_LESS, Integer(GL_DEPTH_FUNC));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(GL_BACK, Integer(GL_CULL_FACE_MODE));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_EQ(GL_SMOOTH, Integer(GL_SHADE_MODEL));
  EXPECT_EQ(GL_FALSE, Integer(GL_LIGHT_MODEL_TWO_SIDE));
  std::array<float, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  EXPECT_EQ((std::array<float, 4>{0.2f, 0.2f, 0.2f, 1}), ambient);
  // Pixel (0, 0) is the top-left corner, and with nothing drawn the frame holds only the clear
  // colour.
  EXPECT_EQ((std::array<int, 4>{0, 0, 0, 255}), PixelAt(0, 0)) << "cleared to black";
}

// A square facing the camera whose normals lean sideways: sphere mapping must pick the texel the
// reflected eye ray points at, s = 0.5 + sin(lean) / 2 at the centre of the view.
TEST_F(MaterialState, SphereMappedDecalQuadShowsTheReflectedTexels) {
  struct Case {
    const char* name;
    float normalX;
    std::array<int, 4> centre;
  };
  const Case cases[] = {
      {"normal leans right: right half (green)", 0.5f, {0, 255, 0, 255}},
      {"normal leans left: left half (red)", -0.5f, {255, 0, 0, 255}},
  };
  TGLMaterialLibrary library;
  TGLTexture& texture = library.AddTextureMaterial("picture", RedGreenPicture()).Material.Texture;
  texture.MappingMode = tmmSphere;
  // Nearest filtering keeps the centre pixel a pure red or green texel rather than a mix of both.
  texture.MinFilter = miNearest;
  texture.MagFilter = maNearest;
  auto& quad = scene.Objects().AddNewChild<TestShape>();
  quad.Material.SetMaterialLibrary(&library);
  quad.Material.SetLibMaterialName("picture");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quad.Draw = [normalX = c.normalX] {
      glBegin(GL_QUADS);
      // (±0.5, 0, 0.866) is a unit normal leaning 30 degrees sideways, so s = 0.5 ± sin(30°)/2,
      // which is 0.75 (green half) or 0.25 (red half).
      glNormal3f(normalX, 0, 0.866f);
      glVertex3f(-2, -2, 0);
      glVertex3f(2, -2, 0);
      glVertex3f(2, 2, 0);
      glVertex3f(-2, 2, 0);
      glEnd();
    };
    // The quad's geometry is compiled into a list, so the new Draw takes effect only after
    // StructureChanged.
    quad.StructureChanged();
    RenderFrame();
    // kSize / 2 = 32 is the centre of the 64 × 64 view, where the camera at (0, 0, 10) looks
    // straight at the quad.
    EXPECT_EQ(c.centre, PixelAt(kSize / 2, kSize / 2));
  }
}

TEST(MaterialLibraryWatch, WatchersStillWatchingHearOnceInOrderWhenTheLibraryDies) {
  std::vector<int> heard;
  auto library = std::make_unique<TGLMaterialLibrary>();
  const int first = library->WatchDestruction([&heard] { heard.push_back(1); });
  const int second = library->WatchDestruction([&heard] { heard.push_back(2); });
  library->WatchDestruction([&heard] { heard.push_back(3); });
  EXPECT_NE(first, second);
  library->StopWatching(second);
  // An id that was never handed out is ignored. Because "second" was stopped, only the first and
  // third watchers run, in registration order.
  library->StopWatching(12345);
  library.reset();
  EXPECT_EQ((std::vector<int>{1, 3}), heard);
}

}  // namespace
