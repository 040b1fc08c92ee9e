#pragma once
// Text at a pixel position on top of the scene, drawn with a bitmap font, independent of the
// camera and of every parent's transform; its children are drawn afterwards as usual.
//
// Position.x and .y are pixels from the viewport's top-left corner (y downwards), scaled by
// resolution / 96; Position.z is passed through as a normalised depth (outside -1..1 nothing
// shows). Rotation turns the text counter-clockwise about that anchor; Scale.x and .y multiply
// the glyphs. Depth is neither tested nor written.
#include <string>

#include "glscene/GLColor.h"
#include "glscene/GLSceneObject.h"
#include "text/GLBitmapFont.h"

class TGLHUDText : public TGLImmaterialSceneObject, public TGLBitmapFontUser {
 public:
  TGLHUDText();
  ~TGLHUDText() override;

  // Not owned; the text registers with it and lets go when the font goes away.
  TGLCustomBitmapFont* BitmapFont() const { return font_; }
  void SetBitmapFont(TGLCustomBitmapFont* font);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  float Rotation() const { return rotation_; }  // degrees
  void SetRotation(float degrees);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TGLTextLayout Layout() const { return layout_; }
  void SetLayout(TGLTextLayout layout);
  // Read at every draw; changing it asks for no repaint.
  const TColorVector& ModulateColor() const { return modulateColor_.Color(); }
  void SetModulateColor(const TColorVector& color) { modulateColor_.SetColor(color); }

  void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
  void BitmapFontChanged() override { NotifyChange(); }
  void BitmapFontRemoved() override { SetBitmapFont(nullptr); }

 private:
  void DrawText(TRenderContextInfo& rci);

  TGLCustomBitmapFont* font_ = nullptr;
  std::string text_;
  float rotation_ = 0;
  TAlignment alignment_ = taLeftJustify;
  TGLTextLayout layout_ = tlTop;
  TGLColor modulateColor_{TColorVector{1, 1, 1, 1}};
};
