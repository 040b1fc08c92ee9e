/*
 * Builds and draws one line of extruded 3D text whose glyph display lists are shared through
 * TFontManager. Setters that change glyph geometry or the adjust set rebuildGlyphs_ and ask for a
 * new list; those that only transform the line call StructureChanged alone. Render first runs
 * PrepareGlyphs, which swaps the shared entry when needed and makes sure this text's glyphs exist,
 * and only then lets the material object draw. BuildList therefore sees the current entry's lists.
 */
#include "text/GLSpaceText.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/fonts/Windows1252.h"

namespace {

struct CodeRange {
  char32_t first, last;
};

CodeRange CodesOf(TSpaceTextCharRange range) {
  switch (range) {
    case stcrAlphaNum:
      return {32, 127};
    case stcrNumbers:
      return {48, 57};
    case stcrAll:
      // 0x10FFFF is the highest Unicode code point, so stcrAll admits every one.
      return {0, 0x10FFFF};
  }
  // With assertions off, an out-of-enum value falls back to the full range.
  assert(false && "TGLSpaceText: impossible TSpaceTextCharRange");
  return {0, 0x10FFFF};
}

}  // namespace

// --- adjust

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust horz) {
  // An unchanged value neither stores nor calls back; the callback itself is optional.
  if (horz == horz_) return;
  horz_ = horz;
  if (onChange_) onChange_();
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust vert) {
  if (vert == vert_) return;
  vert_ = vert;
  if (onChange_) onChange_();
}

void TGLTextAdjust::Assign(const TGLTextAdjust& other) {
  horz_ = other.horz_;
  vert_ = other.vert_;
  // Unlike the setters, Assign calls back even when both values already match.
  if (onChange_) onChange_();
}

// --- text

TGLSpaceText::TGLSpaceText() {
  font_.SetName("Arial");
  // Both callbacks capture this; the destructor clears them before releasing the entry.
  font_.SetOnChange([this] { MarkForGlyphRebuild(); });
  adjust_.SetOnChange([this] { MarkForGlyphRebuild(); });
}

TGLSpaceText::~TGLSpaceText() {
  // Cleared first so neither member can call back into this object once its destruction has begun.
  font_.SetOnChange(nullptr);
  adjust_.SetOnChange(nullptr);
  TFontManager::Instance().Release(entry_, this);
}

void TGLSpaceText::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  // Decoded once here so that each draw filters and looks up glyphs without decoding UTF-8 again.
  codePoints_ = Utf8ToCodePoints(text_);
  StructureChanged();
}

void TGLSpaceText::SetExtrusion(float extrusion) {
  if (extrusion < 0) {
    // With assertions off, a negative value returns without storing or rebuilding.
    assert(false && "TGLSpaceText::SetExtrusion(): Extrusion must be >=0");
    return;
  }
  if (extrusion == extrusion_) return;
  extrusion_ = extrusion;
  // Depth changes the glyph geometry, so the shared entry must be exchanged.
  MarkForGlyphRebuild();
}

void TGLSpaceText::SetAllowedDeviation(float deviation) {
  if (deviation == allowedDeviation_) return;
  // The comparison uses the raw argument, so a negative value while 0 is stored still triggers a
  // rebuild.
  allowedDeviation_ = deviation > 0 ? deviation : 0;
  MarkForGlyphRebuild();
}

void TGLSpaceText::SetCharacterRange(TSpaceTextCharRange range) {
  if (range == characterRange_) return;
  characterRange_ = range;
  MarkForGlyphRebuild();
}

void TGLSpaceText::SetAspectRatio(float ratio) {
  if (ratio == aspectRatio_) return;
  aspectRatio_ = ratio;
  // A pure transform of this object's own list: the shared glyphs stay as they are.
  StructureChanged();
}

void TGLSpaceText::SetOblique(float degrees) {
  if (degrees == oblique_) return;
  oblique_ = degrees;
  StructureChanged();
}

void TGLSpaceText::SetTextHeight(float height) {
  if (height == textHeight_) return;
  textHeight_ = height;
  StructureChanged();
}

void TGLSpaceText::SetAdjust(const TGLTextAdjust& adjust) {
  // Assign runs the adjust's callback, which already marks the glyphs for rebuild; the next line
  // asks for a new list once more.
  adjust_.Assign(adjust);
  StructureChanged();
}

void TGLSpaceText::MarkForGlyphRebuild() {
  rebuildGlyphs_ = true;
  StructureChanged();
}

void TGLSpaceText::FontEntryGone(TFontEntry*) {
  // The manager has dropped the entry; the next PrepareGlyphs acquires a fresh one.
  entry_ = nullptr;
  rebuildGlyphs_ = true;
}

void TGLSpaceText::DestroyHandles() {
  rebuildGlyphs_ = true;
  TGLMaterialObject::DestroyHandles();
}

// --- glyphs

// The glyphs of the text are built here, before our own list is compiled, because the line's
// metrics are compiled into it; they are looked for on every draw since another text sharing the
// entry may have had the block made anew without them.
void TGLSpaceText::PrepareGlyphs() {
  if (text_.empty()) return;
  // A list handle of 0 means the shared block was destroyed, so the entry is reacquired even when
  // no property changed.
  if (rebuildGlyphs_ || (entry_ != nullptr && entry_->ListHandle.Handle() == 0)) {
    TFontManager& manager = TFontManager::Instance();
    manager.Release(entry_, this);
    const CodeRange codes = CodesOf(characterRange_);
    entry_ = manager.GetFontBase(font_.Name(), font_.Style(), extrusion_, allowedDeviation_, codes.first, codes.last,
                                 this);
    rebuildGlyphs_ = false;
    // Our own compiled list names the glyph block, which may have moved.
    StructureChanged();
  }
  TFontManager::BuildGlyphs(*entry_, codePoints_);
}

std::u32string TGLSpaceText::DrawableText() const {
  if (entry_ == nullptr) return {};
  std::u32string drawable = codePoints_;
  // The entry's range test drops characters outside CharacterRange, so they neither draw nor
  // advance.
  std::erase_if(drawable, [this](char32_t c) { return !entry_->InRange(c); });
  return drawable;
}

TSpaceTextLineMetrics TGLSpaceText::LineMetrics() const {
  TSpaceTextLineMetrics metrics;
  float inkTop = -FLT_MAX, inkBottom = FLT_MAX;
  for (const char32_t c : DrawableText()) {
    const TEntryGlyph* built = entry_->Glyph(c);
    // A code in range whose glyph was not built is skipped.
    if (built == nullptr) continue;
    const TGlyphMetricsFloat& glyph = built->Built.metrics;
    metrics.width += glyph.gmfCellIncX;
    metrics.top = std::max(metrics.top, glyph.gmfptGlyphOriginY);
    metrics.bottom = std::min(metrics.bottom, glyph.gmfptGlyphOriginY - glyph.gmfBlackBoxY);
    // Only glyphs with a black box count as ink: spaces widen the line but leave inkHeight alone,
    // and a line of only spaces keeps it at 0.
    if (glyph.gmfBlackBoxY > 0) {
      inkTop = std::max(inkTop, glyph.gmfptGlyphOriginY);
      inkBottom = std::min(inkBottom, glyph.gmfptGlyphOriginY - glyph.gmfBlackBoxY);
    }
  }
  if (inkTop > inkBottom) metrics.inkHeight = inkTop - inkBottom;
  return metrics;
}

// --- drawing

void TGLSpaceText::Render(TRenderContextInfo& rci) {
  PrepareGlyphs();
  TGLMaterialObject::Render(rci);
}

void TGLSpaceText::ApplyAlignment() {
  const TSpaceTextLineMetrics metrics = LineMetrics();
  if (textHeight_ != 0) {
    // Nothing above the baseline ("_", spaces): the ink's own height stands in for the top.
    const float reference = metrics.top > 0 ? metrics.top : metrics.inkHeight;
    // TextHeight 2 with top 0.5 scales by 4. The translations below come after the scale, so they
    // stay in em units like the metrics.
    if (reference > 0) glScalef(textHeight_ / reference, textHeight_ / reference, 1);
  }
  if (adjust_.Horz() == haCenter) glTranslatef(-metrics.width / 2, 0, 0);
  if (adjust_.Horz() == haRight) glTranslatef(-metrics.width, 0, 0);
  switch (adjust_.Vert()) {
    case vaTop:
      glTranslatef(0, -metrics.top, 0);
      break;
    case vaCenter:
      // Moves the middle of top..bottom to the origin: top 0.7 and bottom -0.2 give (0.2 - 0.7) /
      // 2 = -0.25, the negative of the midpoint 0.25.
      glTranslatef(0, (std::fabs(metrics.bottom) - metrics.top) / 2, 0);
      break;
    case vaBottom:
      // Lifts the line so that its lowest glyph bottom rests on the origin.
      glTranslatef(0, std::fabs(metrics.bottom), 0);
      break;
    case vaBaseLine:
      break;
  }
}

// The glyphs' list numbers go to glCallLists as they are: characters beyond the block have lists
// of their own, so no one list base serves them all.
void TGLSpaceText::BuildList(TRenderContextInfo&) {
  std::vector<GLuint> lists;
  for (const char32_t c : DrawableText())
    if (const TEntryGlyph* glyph = entry_->Glyph(c)) lists.push_back(glyph->List);
  // With no drawable glyph, nothing is pushed and the list stays empty.
  if (lists.empty()) return;
  glPushMatrix();
  if (aspectRatio_ != 0) glScalef(aspectRatio_, 1, 1);
  if (oblique_ != 0) glRotatef(oblique_, 0, 0, 1);
  // Alignment needs the line metrics, so they are measured only when a setting departs from left,
  // baseline and em units.
  if (adjust_.Horz() != haLeft || adjust_.Vert() != vaBaseLine || textHeight_ != 0) ApplyAlignment();
  // The list base is restored too, so that no other glCallLists user inherits ours.
  glPushAttrib(GL_POLYGON_BIT | GL_LIST_BIT);
  glListBase(0);
  glCallLists(static_cast<GLsizei>(lists.size()), GL_UNSIGNED_INT, lists.data());
  glPopAttrib();
  glPopMatrix();
}
