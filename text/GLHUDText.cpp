#include "text/GLHUDText.h"

#include <GL/gl.h>

namespace {
constexpr float kScreenDPI = 96;
}  // namespace

TGLHUDText::TGLHUDText() { SetObjectStyle(ObjectStyle() | osDirectDraw | osNoVisibilityCulling); }

TGLHUDText::~TGLHUDText() { SetBitmapFont(nullptr); }

void TGLHUDText::SetBitmapFont(TGLCustomBitmapFont* font) {
  if (font == font_) return;
  if (font_ != nullptr) font_->UnRegisterUser(this);
  font_ = font;
  if (font_ != nullptr) font_->RegisterUser(this);
  StructureChanged();
}

void TGLHUDText::SetText(const std::string& text) {
  text_ = text;
  StructureChanged();
}

void TGLHUDText::SetRotation(float degrees) {
  rotation_ = degrees;
  StructureChanged();
}

void TGLHUDText::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  StructureChanged();
}

void TGLHUDText::SetLayout(TGLTextLayout layout) {
  layout_ = layout;
  StructureChanged();
}

void TGLHUDText::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf && font_ != nullptr && !text_.empty()) DrawText(rci);
  if (renderChildren) RenderChildren(rci);
}

// Model-view: the base projection, then pixels (y up from the viewport's centre) to clip space,
// the anchor, the turn about it and the glyph scale; the projection is the identity meanwhile.
void TGLHUDText::DrawText(TRenderContextInfo& rci) {
  rci.stateCache->SetPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(&rci.baseProjection.m[0][0]);
  const float k = rci.renderDPI / kScreenDPI;
  const auto width = static_cast<float>(rci.viewportWidth), height = static_cast<float>(rci.viewportHeight);
  glScalef(2 / width, 2 / height, 1);
  glTranslatef(k * Position().x - width / 2, height / 2 - k * Position().y, Position().z);
  if (rotation_ != 0) glRotatef(rotation_, 0, 0, 1);
  glScalef(k * Scale().x, k * Scale().y, 1);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  // Also when the font fails to build its texture: the frame goes on with sound stacks.
  struct Restore {
    ~Restore() {
      glPopAttrib();
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
    }
  } restore;
  font_->RenderString(rci, text_, alignment_, layout_, ModulateColor());
}
