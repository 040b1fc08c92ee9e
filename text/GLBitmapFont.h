#pragma once
// Texture-mapped bitmap fonts: a glyph image cut into cells, uploaded as one texture, and strings
// drawn as one textured quad per character in the caller's pixel frame (+Y up).
//
// TGLCustomBitmapFont draws from a hand-made glyph image laid out on a regular grid;
// TGLWindowsBitmapFont (GLWindowsBitmapFont.h) rasterises a system font into the image itself.
// Everything runs on the GUI thread while the scene draws.
#include <GL/gl.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "glscene/GLContextHandles.h"
#include "glscene/GLTexture.h"
#include "glscene/RenderContextInfo.h"

enum TGLTextureImageAlpha {
  tiaDefault,
  tiaAlphaFromIntensity,
  tiaSuperBlackTransparent,
  tiaLuminance,
  tiaLuminanceSqrt,
  tiaOpaque,
  tiaTopLeftPointColorTransparent,
  tiaInverseLuminance,
  tiaInverseLuminanceSqrt
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TGLTextLayout { tlTop, tlCenter, tlBottom };

// "Characters are too large or too many. Unable to create font texture."
class BitmapFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Codes StartASCII..StopASCII (kept ordered: setting one past the other moves the other along),
// drawn from cell StartGlyphIdx onwards in a hand-made image.
class TBitmapFontRange {
 public:
  TBitmapFontRange(unsigned char start, unsigned char stop) : start_(start), stop_(stop) {}
  unsigned char StartASCII() const { return start_; }
  void SetStartASCII(unsigned char code);
  unsigned char StopASCII() const { return stop_; }
  void SetStopASCII(unsigned char code);
  int StartGlyphIdx() const { return startGlyphIdx_; }
  void SetStartGlyphIdx(int index) { startGlyphIdx_ = index < 0 ? 0 : index; }

 private:
  unsigned char start_;
  unsigned char stop_;
  int startGlyphIdx_ = 0;
};
using TBitmapFontRanges = std::vector<TBitmapFontRange>;

// A text object that draws with a font: told when the font's metrics change and when the font
// goes away (it must then drop its reference and unregister).
class TGLBitmapFontUser {
 public:
  virtual void BitmapFontChanged() = 0;
  virtual void BitmapFontRemoved() = 0;

 protected:
  ~TGLBitmapFontUser() = default;
};

// Texture coordinates of a glyph: left s, top t, right s, bottom t (t runs up from the bottom).
struct TCharRect {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class TGLCustomBitmapFont {
 public:
  TGLCustomBitmapFont() = default;
  // Tells every user the font goes away first; a user that stays registered is an assertion.
  virtual ~TGLCustomBitmapFont();
  TGLCustomBitmapFont(const TGLCustomBitmapFont&) = delete;
  TGLCustomBitmapFont& operator=(const TGLCustomBitmapFont&) = delete;

  const TBitmapFontRanges& Ranges() const { return ranges_; }
  void SetRanges(const TBitmapFontRanges& ranges);
  // Sum of (stop - start + 1) over the ranges.
  int GlyphCount() const;
  // The glyph image: 4 channels (RGBA), rows top to bottom.
  const Image& Glyphs() const { return glyphs_; }
  void SetGlyphs(const Image& glyphs);

  // Pixels. Setting a value below 2 stores 1; an unchanged value does nothing.
  int CharWidth() const { return charWidth_; }
  void SetCharWidth(int width);
  int CharHeight() const { return charHeight_; }
  void SetCharHeight(int height);
  // Pixels, >= 0 (negative values store 0).
  int GlyphsIntervalX() const { return glyphsIntervalX_; }
  void SetGlyphsIntervalX(int interval);
  int GlyphsIntervalY() const { return glyphsIntervalY_; }
  void SetGlyphsIntervalY(int interval);
  int HSpace() const { return hSpace_; }
  void SetHSpace(int space);
  int VSpace() const { return vSpace_; }
  void SetVSpace(int space);
  TGLMinFilter MinFilter() const { return minFilter_; }
  void SetMinFilter(TGLMinFilter filter);
  TGLMagFilter MagFilter() const { return magFilter_; }
  void SetMagFilter(TGLMagFilter filter);
  TGLTextureImageAlpha GlyphsAlpha() const { return glyphsAlpha_; }
  void SetGlyphsAlpha(TGLTextureImageAlpha alpha) { glyphsAlpha_ = alpha; }

  // Pixels; 0: no glyph.
  int CharacterWidth(unsigned char code);
  // n * (italic correction + HSpace) - HSpace + the characters' widths; 0 for "".
  int CalcStringWidth(const std::string& text);
  // After the texture is built: the glyph's rectangle and the texture's size.
  TCharRect CharRect(unsigned char code) const;
  int TextureWidth() const { return textureWidth_; }
  int TextureHeight() const { return textureHeight_; }

  // Draws text in the current frame, one pixel a unit, +Y up: lines split at carriage returns
  // (13), other codes below 32 ignored, spaces advance without a quad, each character advances
  // by its width + italic correction + HSpace (the step CalcStringWidth counts). start, if given, moves
  // the whole text; reverseY hangs the quads above each line's y instead of below. Leaves
  // texturing and blending on, lighting off (the caller restores them). May throw
  // BitmapFontError while building the texture.
  void RenderString(TRenderContextInfo& rci, const std::string& text, TAlignment alignment, TGLTextLayout layout,
                    const TColorVector& color, const TTexPoint* start = nullptr, bool reverseY = false);

  void RegisterUser(TGLBitmapFontUser* user);
  void UnRegisterUser(TGLBitmapFontUser* user);

 protected:
  // Resets the widths to CharWidth, drops the rectangles and tells the users.
  void InvalidateUsers();
  // Builds the texture from the glyph image.
  virtual void PrepareImage();
  // Whether the rectangles come from the font's own rasterising rather than the grid rule.
  virtual bool RasterisesItself() const { return false; }
  virtual GLenum TextureFormat() const { return GL_RGBA; }
  void ReleaseTexture();

  std::array<int, 256>& Widths();
  std::array<TCharRect, 256>& Rectangles();
  void SetMetrics(int charWidth, int charHeight, int italicCorrection);
  Image& MutableGlyphs() { return glyphs_; }

 private:
  void ComputeGridRectangles();
  int LineOffset(const std::string& text, std::size_t start, TAlignment alignment);
  void UploadGlyphs();
  void ApplyTextureParameters() const;

  TBitmapFontRanges ranges_;
  Image glyphs_;
  int charWidth_ = 16;
  int charHeight_ = 16;
  int glyphsIntervalX_ = 0;
  int glyphsIntervalY_ = 0;
  int hSpace_ = 1;
  int vSpace_ = 1;
  int italicCorrection_ = 0;
  TGLMinFilter minFilter_ = miLinear;
  TGLMagFilter magFilter_ = maLinear;
  TGLTextureImageAlpha glyphsAlpha_ = tiaDefault;
  TGLTextureHandle texture_;
  bool textureDirty_ = true;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::unique_ptr<std::array<int, 256>> widths_;
  std::unique_ptr<std::array<TCharRect, 256>> rectangles_;
  std::vector<TGLBitmapFontUser*> users_;
};
