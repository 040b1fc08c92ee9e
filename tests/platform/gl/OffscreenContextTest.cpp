// The offscreen context on the real Mesa driver: what is drawn is what ReadPixels returns, in
// the right row order, at the right size, with the fixed-function pipeline available.
#include <gtest/gtest.h>

#include "platform/gl/GLEntryPoints.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/gl/GLContext.h"
#include "platform/gl/OffscreenContext.h"
#include "tests/platform/gl/OffscreenPixels.h"

namespace {

using namespace offscreen_pixels;

// ClearTo passes each channel as c / 255. Exact read-back needs the conversion back to bytes to
// land on the same values: 1, 128 and 254 sit at the edges and middle. An alpha of 77 must come
// back as stored rather than forced opaque.
TEST(OffscreenGLContext, ClearColourReadsBackExactly) {
  OffscreenGLContext context(19, 11);
  const Rgba colours[] = {{0, 0, 0, 0}, kRed, {1, 128, 254, 77}, {255, 255, 255, 255}};
  for (const Rgba& colour : colours) {
    SCOPED_TRACE(::testing::PrintToString(colour));
    ClearTo(colour);
    const Image image = context.ReadPixels();
    ASSERT_EQ(image.width, 19);
    ASSERT_EQ(image.height, 11);
    ASSERT_EQ(image.channels, 4);
    ASSERT_EQ(image.pixels.size(), 19u * 11u * 4u);
    EXPECT_EQ(PixelsOtherThan(image, colour), 0);
  }
}

// The hypotenuse runs from (1, -1) to (-1, 1). Image row 0 is the top (see the next test), so (2,
// 61) lies below the diagonal and (61, 2) above it.
TEST(OffscreenGLContext, ImmediateModeTriangleCoversItsPixelsOnly) {
  OffscreenGLContext context(64, 64);
  UseIdentityTransforms();
  ClearTo(kBlack);
  // The lower-left half of the framebuffer, below the diagonal.
  glColor4ub(0, 255, 0, 255);
  glBegin(GL_TRIANGLES);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(-1, 1);
  glEnd();

  const Image image = context.ReadPixels();
  EXPECT_EQ(PixelAt(image, 2, 61), kGreen) << "near the bottom-left corner";
  EXPECT_EQ(PixelAt(image, 20, 50), kGreen);
  EXPECT_EQ(PixelAt(image, 61, 2), kBlack) << "near the top-right corner";
  EXPECT_EQ(PixelAt(image, 50, 20), kBlack);
}

TEST(OffscreenGLContext, FirstRowIsTheTopOfTheFramebuffer) {
  OffscreenGLContext context(8, 6);
  UseIdentityTransforms();
  ClearTo(kBlack);
  DrawRectangle(-1, 0, 1, 1, kRed);  // the upper half in GL's y-up coordinates

  // glReadPixels hands back the bottom row first. This test passes only if ReadPixels reverses the
  // rows.
  const Image image = context.ReadPixels();
  EXPECT_EQ(PixelsOtherThan(image, kRed, 0, 3), 0) << "rows 0..2 are the upper half";
  EXPECT_EQ(PixelsOtherThan(image, kBlack, 3, 6), 0) << "rows 3..5 are the lower half";
}

TEST(OffscreenGLContext, ReadPixelsIgnoresAndKeepsTheCallersPackSettings) {
  // 3 x 3 RGBA rows are 12 bytes: an alignment of 8 would pad them if it were applied.
  OffscreenGLContext context(3, 3);
  UseIdentityTransforms();
  ClearTo(kBlack);
  // y from 1/3 to 1 is the top third, which is exactly one of the three rows.
  DrawRectangle(-1, 1.0f / 3, 1, 1, kBlue);  // the top row only
  // If these were applied, alignment 8 would pad each 12-byte row to 16 and skip-pixels would drop
  // the first pixel. ReadPixels must read with its own settings and restore these afterwards,
  // which is checked below.
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 1);

  const Image image = context.ReadPixels();
  EXPECT_EQ(PixelsOtherThan(image, kBlue, 0, 1), 0);
  EXPECT_EQ(PixelsOtherThan(image, kBlack, 1, 3), 0);
  GLint alignment = 0, skipPixels = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
  EXPECT_EQ(alignment, 8);
  EXPECT_EQ(skipPixels, 1);
}

TEST(OffscreenGLContext, DepthAndStencilBuffersWork) {
  OffscreenGLContext context(16, 16);
  UseIdentityTransforms();
  ClearTo(kBlack);
  glEnable(GL_DEPTH_TEST);
  // ClearTo has just cleared depth to its far value, so the first rectangle passes.
  glDepthFunc(GL_LESS);
  // Identity projection maps z = -0.5 nearer than z = 0.5; drawn first, it must stay in front.
  DrawRectangle(-1, -1, 1, 1, kGreen, -0.5f);
  // Identity projection puts z = 0.5 at window depth 0.75. GL_LESS against the stored 0.25 rejects
  // every red fragment.
  DrawRectangle(-1, -1, 1, 1, kRed, 0.5f);
  glDisable(GL_DEPTH_TEST);
  EXPECT_EQ(PixelsOtherThan(context.ReadPixels(), kGreen), 0) << "depth test";

  // Mark the left half in the stencil buffer, then paint everything where it is marked.
  glEnable(GL_STENCIL_TEST);
  // With the depth test now off, every fragment passes, and GL_REPLACE writes the reference 1.
  // ClearTo left the stencil at 0 everywhere else.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // Colour writes are off so the marking pass leaves the green from the depth step in place.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // x from -1 to 0 is the left half, columns 0..7 of 16.
  DrawRectangle(-1, -1, 0, 1, kRed);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Only fragments over a stencil value of 1 pass. The full-frame blue therefore lands on columns
  // 0..7, while column 13 keeps its green.
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  DrawRectangle(-1, -1, 1, 1, kBlue);
  glDisable(GL_STENCIL_TEST);

  const Image image = context.ReadPixels();
  EXPECT_EQ(PixelAt(image, 2, 8), kBlue) << "stencilled half";
  EXPECT_EQ(PixelAt(image, 13, 8), kGreen) << "unmarked half";
}

TEST(OffscreenGLContext, FixedFunctionPipelineIsAvailable) {
  OffscreenGLContext context(32, 32);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  // glBegin, display lists and texgen, all used below, exist only in a compatibility profile.
  EXPECT_NE(profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, 0);

  // A 2 x 1 texture, red then blue. With sphere-map texgen, a surface whose normal leans left
  // reflects the left texel and one leaning right the right texel.
  const std::uint8_t texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // GL_REPLACE makes each fragment the texel's colour, so the quads' current colour plays no part.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);

  // Drawing through a compiled list checks display lists together with texgen and normals.
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  glNormal3f(-0.6f, 0, 0.8f);
  glVertex3f(-1, -1, 0), glVertex3f(0, -1, 0), glVertex3f(0, 1, 0), glVertex3f(-1, 1, 0);
  glNormal3f(0.6f, 0, 0.8f);
  glVertex3f(0, -1, 0), glVertex3f(1, -1, 0), glVertex3f(1, 1, 0), glVertex3f(0, 1, 0);
  glEnd();
  glEndList();

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With near 1, far 10 and the translation by -5, the quads at z = 0 sit at eye distance 5,
  // inside the depth range. x and y from -1 to 1 still span the framebuffer.
  glOrtho(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, 0, -5);
  ClearTo(kBlack);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glCallList(list);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const Image image = context.ReadPixels();
  // Over all 32 rows, columns 16..31 are not red: 32 * 16 = 512 pixels. Columns 0..15 are red.
  EXPECT_EQ(PixelsOtherThan(image, kRed, 0, 32), 32 * 16) << "exactly the right half is not red";
  EXPECT_EQ(PixelAt(image, 3, 16), kRed);
  EXPECT_EQ(PixelAt(image, 28, 16), kBlue);
}

// The entry points beyond 1.1, called by their usual names: a 2 x 1 texture, red then blue, on
// unit 1 only, sampled at the blue texel through glMultiTexCoord4fv and at the red one through a
// texture coordinate array that glClientActiveTexture directs to unit 1.
TEST(OffscreenGLContext, MultitextureEntryPointsDrawOnTheSecondUnit) {
  OffscreenGLContext context(8, 8);
  UseIdentityTransforms();
  const std::uint8_t texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  GLuint texture = 0;
  // Because unit 1 is made active first, the texture binding, image, environment mode and enable
  // all belong to unit 1. Unit 0 stays untextured.
  glActiveTexture(GL_TEXTURE1);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  // Back on unit 0, unit 1 is reached below only through the coordinates addressed to it.
  glActiveTexture(GL_TEXTURE0);

  ClearTo(kBlack);
  // With nearest filtering, s below 0.5 samples the left (red) texel and s from 0.5 up samples the
  // right (blue) one. So 0.75 gives blue, and 0.25 in redTexel gives red.
  const GLfloat blueTexel[] = {0.75f, 0.5f, 0, 1};
  glMultiTexCoord4fv(GL_TEXTURE1, blueTexel);
  // GL_REPLACE on unit 1 replaces the green. An all-blue frame therefore shows unit 1 sampled at
  // the coordinate set by glMultiTexCoord4fv.
  DrawRectangle(-1, -1, 1, 1, kGreen);
  EXPECT_EQ(PixelsOtherThan(context.ReadPixels(), kBlue), 0) << "immediate mode on unit 1";

  const GLfloat corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const GLfloat redTexel[] = {0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f};
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  // glTexCoordPointer and the client-state switch act on the client-active unit, so the array
  // feeds unit 1. Both client states are turned off and unit 0 made client-active again
  // afterwards.
  glClientActiveTexture(GL_TEXTURE1);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, redTexel);
  glDrawArrays(GL_QUADS, 0, 4);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glClientActiveTexture(GL_TEXTURE0);
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ(PixelsOtherThan(context.ReadPixels(), kRed), 0) << "arrays on unit 1";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(OffscreenGLContext, ResizeChangesTheFramebufferAndViewport) {
  OffscreenGLContext context(10, 10);
  UseIdentityTransforms();
  // 1 x 1 is the smallest size, and 17 x 9 is odd and not square. 300 x 200 is larger than the
  // first framebuffer, and ending at 10 x 10 checks shrinking back.
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{17, 9}, std::pair{300, 200}, std::pair{10, 10}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    context.Resize(width, height);
    EXPECT_EQ(context.Width(), width);
    EXPECT_EQ(context.Height(), height);
    ClearTo(kBlack);
    DrawRectangle(-1, -1, 1, 1, kGreen);  // covers the framebuffer only if the viewport does
    const Image image = context.ReadPixels();
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(PixelsOtherThan(image, kGreen), 0);
  }
}

TEST(OffscreenGLContext, SizesOutOfRangeAreRejected) {
  // Zero and negative sides, and a width of 1 << 20 = 1048576, must each be refused, both by the
  // constructor and by Resize.
  const std::pair<int, int> sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {1 << 20, 1}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    EXPECT_THROW(OffscreenGLContext(width, height), std::runtime_error);
    EXPECT_EQ(CurrentGLContextId(), 0u) << "a failed constructor leaves no context announced";

    // A rejected Resize must keep the context usable at its old 4 x 3 size: 4 * 3 * 4 = 48 bytes
    // read back.
    OffscreenGLContext context(4, 3);
    try {
      context.Resize(width, height);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // The message must name OffscreenGLContext so the failing part can be told from the text.
      EXPECT_NE(std::string(error.what()).find("OffscreenGLContext"), std::string::npos) << error.what();
    }
    EXPECT_EQ(context.Width(), 4);
    EXPECT_EQ(context.Height(), 3);
    EXPECT_EQ(context.ReadPixels().pixels.size(), 4u * 3u * 4u);
  }
}

TEST(OffscreenGLContext, ContextsHaveTheirOwnIdsAndFramebuffers) {
  OffscreenGLContext first(4, 4);
  EXPECT_EQ(CurrentGLContextId(), first.Id()) << "a new context is current";
  // ClearTo draws into whichever context is current: first here, then second after its
  // construction. The read-backs below show each kept its own colour.
  ClearTo(kRed);
  OffscreenGLContext second(4, 4);
  EXPECT_EQ(CurrentGLContextId(), second.Id());
  ClearTo(kBlue);

  EXPECT_NE(first.Id(), 0u);
  EXPECT_NE(second.Id(), 0u);
  EXPECT_NE(first.Id(), second.Id());

  EXPECT_EQ(PixelsOtherThan(first.ReadPixels(), kRed), 0);
  EXPECT_EQ(CurrentGLContextId(), first.Id()) << "reading makes the context current";
  EXPECT_EQ(PixelsOtherThan(second.ReadPixels(), kBlue), 0);
  first.MakeCurrent();
  EXPECT_EQ(CurrentGLContextId(), first.Id());
}

TEST(OffscreenGLContext, DestroyingTheCurrentContextClearsTheCurrentId) {
  auto kept = std::make_unique<OffscreenGLContext>(2, 2);
  {
    OffscreenGLContext other(2, 2);
    // other was current after its construction. Making kept current before other is destroyed
    // checks that destroying a non-current context does not clear the announced id.
    kept->MakeCurrent();
  }
  EXPECT_EQ(CurrentGLContextId(), kept->Id()) << "destroying another context leaves ours announced";
  kept.reset();
  EXPECT_EQ(CurrentGLContextId(), 0u);

  // The shared display outlives neither context nor recreation.
  OffscreenGLContext again(2, 2);
  // After every earlier context has gone, a new one must still draw and read back.
  ClearTo(kGreen);
  EXPECT_EQ(PixelsOtherThan(again.ReadPixels(), kGreen), 0);
}


}  // namespace
