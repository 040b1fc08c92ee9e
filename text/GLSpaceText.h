#pragma once
// A single line of solid 3D lettering from a system font's outlines, drawn with the object's
// material. Glyph lists come from the process-wide TFontManager and are shared with every text
// of the same font name, style, extrusion, deviation and character range.
//
// Units: one em of the font is one object unit unless TextHeight scales the line; the letters
// stand on the baseline along +X from the origin, front face at z = 0, Extrusion deep along -Z.
// Text is UTF-8 (a byte that is not UTF-8 counts as its Windows-1252 character), drawn one glyph
// a code point from left to right in the order stored: right-to-left scripts are not reordered
// and combining marks are not placed over their letters. Characters outside CharacterRange are
// left out (not drawn, no advance, not measured).
#include <string>

#include "platform/fonts/Font.h"
#include "glscene/GLSceneObject.h"
#include "text/FontManager.h"

// Code points that get glyph lists: stcrAlphaNum 32..127, stcrNumbers 48..57, stcrAll every one.
enum TSpaceTextCharRange { stcrAlphaNum, stcrNumbers, stcrAll };

enum TGLTextHorzAdjust { haLeft, haCenter, haRight, haAligned, haCentrically, haFitIn };
enum TGLTextVertAdjust { vaTop, vaCenter, vaBottom, vaBaseLine };

// Alignment of the line about the object's origin. Only haCenter and haRight move the line
// sideways; the other horizontal values place it as haLeft does.
class TGLTextAdjust {
 public:
  TGLTextHorzAdjust Horz() const { return horz_; }
  void SetHorz(TGLTextHorzAdjust horz);  // a different value runs the change callback
  TGLTextVertAdjust Vert() const { return vert_; }
  void SetVert(TGLTextVertAdjust vert);
  // Copies both values and runs the change callback.
  void Assign(const TGLTextAdjust& other);
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  TGLTextHorzAdjust horz_ = haLeft;
  TGLTextVertAdjust vert_ = vaBaseLine;
  std::function<void()> onChange_;
};

// Extent of a line in em units: width is the sum of the advances; top the highest glyph top
// (>= 0), bottom the lowest glyph bottom (<= 0), both from the baseline; inkHeight the distance
// from the lowest glyph bottom to the highest glyph top, wherever the baseline lies.
struct TSpaceTextLineMetrics {
  float width = 0;
  float top = 0;
  float bottom = 0;
  float inkHeight = 0;
};

class TGLSpaceText : public TGLMaterialObject, public TFontManagerClient {
 public:
  TGLSpaceText();
  // Releases the glyph entry.
  ~TGLSpaceText() override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The owned font: only name and style pick the glyphs. Any change rebuilds them.
  TFont& Font() { return font_; }
  void SetFont(const TFont& font) { font_.Assign(font); }
  float Extrusion() const { return extrusion_; }
  // >= 0: a negative value is an assertion failure and is not stored.
  void SetExtrusion(float extrusion);
  float AllowedDeviation() const { return allowedDeviation_; }
  // Em units; values below 0 store 0 (the finest).
  void SetAllowedDeviation(float deviation);
  TSpaceTextCharRange CharacterRange() const { return characterRange_; }
  void SetCharacterRange(TSpaceTextCharRange range);
  // 0: none; otherwise the horizontal stretch.
  float AspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);
  // Degrees about +Z; 0: none.
  float Oblique() const { return oblique_; }
  void SetOblique(float degrees);
  // 0: em units. Otherwise object units of the line's highest glyph top above the baseline
  // (depth is not scaled). A line with nothing above the baseline ("_") is scaled so that its
  // ink is this tall instead; one with no ink at all (spaces) is not scaled.
  float TextHeight() const { return textHeight_; }
  void SetTextHeight(float height);
  TGLTextAdjust& Adjust() { return adjust_; }
  void SetAdjust(const TGLTextAdjust& adjust);

  // The shared glyph entry, none before the first draw with text.
  TFontEntry* FontEntry() const { return entry_; }
  // Of Text() with the current entry; all 0 without one.
  TSpaceTextLineMetrics LineMetrics() const;

  // Acquires the glyphs when needed, then draws as a material object. Acquisition errors
  // (FontManagerError) propagate before any GL state is pushed; the next draw tries again.
  void Render(TRenderContextInfo& rci) override;
  void BuildList(TRenderContextInfo& rci) override;
  void DestroyHandles() override;
  void FontEntryGone(TFontEntry* entry) override;

 private:
  void PrepareGlyphs();
  void MarkForGlyphRebuild();
  // The characters of Text() that have glyph lists.
  std::u32string DrawableText() const;
  void ApplyAlignment();

  std::string text_;
  std::u32string codePoints_;  // of text_, decoded once: glyphs are looked for at every draw
  TFont font_;
  float extrusion_ = 0;
  float allowedDeviation_ = 0;
  TSpaceTextCharRange characterRange_ = stcrAll;
  float aspectRatio_ = 0;
  float oblique_ = 0;
  float textHeight_ = 0;
  TGLTextAdjust adjust_;
  TFontEntry* entry_ = nullptr;
  bool rebuildGlyphs_ = true;
};
