/*
 * Other modes render through the base class. cimPosition replaces the accumulated matrix with the
 * view moved to the camera, then applies the object's local matrix.
 */
#include "glscene/GLCameraInvariantObject.h"

#include <GL/gl.h>

void TGLCameraInvariantObject::Render(TRenderContextInfo& rci) {
  if (mode_ != cimPosition) {
    TGLImmaterialSceneObject::Render(rci);
    return;
  }
  glPushMatrix();
  glLoadMatrixf(&rci.viewMatrix.m[0][0]);
  glTranslatef(rci.cameraPosition.x, rci.cameraPosition.y, rci.cameraPosition.z);
  const TMatrix local = LocalMatrix();
  glMultMatrixf(&local.m[0][0]);
  DoRender(rci, true, Count() > 0);
  glPopMatrix();
}
