/*
 * Checks context-bound OpenGL handles across two offscreen contexts. A handle reports its name
 * only while its allocating context is current. Destroying it goes through the OnDestroy callback.
 * Destroying a texture handle while another context is current leaves that context's texture with
 * the same number in place.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "platform/gl/OffscreenContext.h"
#include "glscene/GLContextHandles.h"

namespace {

TEST(ContextHandles, ReadZeroOutsideTheirContextAndReleaseThroughTheCallback) {
  OffscreenGLContext first(8, 8);
  std::vector<TGLuint> destroyed;
  TGLVirtualHandle handle;
  handle.OnAllocate = [] { return glGenLists(3); };
  handle.OnDestroy = [&](TGLuint lists) {
    destroyed.push_back(lists);
    glDeleteLists(lists, 3);
  };
  EXPECT_EQ(0u, handle.Handle());
  const TGLuint lists = handle.AllocateHandle();
  ASSERT_NE(0u, lists);
  EXPECT_EQ(lists, handle.Handle());

  OffscreenGLContext second(8, 8);  // now current
  EXPECT_EQ(0u, handle.Handle()) << "a list number from another context means nothing here";
  // The handle is destroyed back in its own context, so glIsList below asks the context that owned
  // the lists.
  first.MakeCurrent();
  EXPECT_EQ(lists, handle.Handle());
  handle.DestroyHandle();
  EXPECT_EQ((std::vector<TGLuint>{lists}), destroyed);
  EXPECT_FALSE(glIsList(lists));
  EXPECT_EQ(0u, handle.Handle());
}

TEST(ContextHandles, ATextureHandleDestroyedInAnotherContextLeavesThatContextAlone) {
  OffscreenGLContext first(8, 8);
  auto texture = std::make_unique<TGLTextureHandle>();
  const TGLuint firstName = texture->AllocateHandle();
  OffscreenGLContext second(8, 8);
  GLuint secondName = 0;
  glGenTextures(1, &secondName);
  glBindTexture(GL_TEXTURE_2D, secondName);  // a generated name becomes a texture when first bound
  ASSERT_EQ(firstName, secondName) << "each context numbers its textures from the start";
  // The handle is destroyed while the second context is current, and there the same number names a
  // different, live texture.
  texture.reset();
  EXPECT_TRUE(glIsTexture(secondName)) << "the other context's texture of the same number was deleted";
}

}  // namespace
