/*
 * Builds a texture from an RGBA glyph picture and draws strings from it, one textured quad per
 * character inside a single glBegin/glEnd. Property setters clamp their value, then
 * InvalidateUsers resets the per-code widths to CharWidth, drops the cached texture rectangles and
 * tells every registered user. RenderString is the only path to the GPU. It rebuilds the texture
 * through PrepareImage when it is dirty or missing, computes grid rectangles once the texture size
 * is known, and only then emits quads. Widths and rectangles are 256-entry arrays indexed by byte
 * code and allocated on first use.
 */
#include "text/GLBitmapFont.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace {

constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kSpace = 32;

// Smallest power of two not below value: 100 gives 128, 128 gives 128, and anything up to 1 gives
// 1.
int NextPowerOfTwo(int value) {
  int power = 1;
  while (power < value) power *= 2;
  return power;
}

// Alpha of one pixel of the picture, by GlyphsAlpha.
std::uint8_t AlphaOf(TGLTextureImageAlpha mode, const std::uint8_t* rgb, const std::uint8_t* topLeft) {
  // Plain average of the three channels, 0..255, used by the intensity and luminance modes.
  const int intensity = (rgb[0] + rgb[1] + rgb[2]) / 3;
  switch (mode) {
    case tiaDefault:
    case tiaTopLeftPointColorTransparent:
      // The reference colour is the picture's first pixel, its top-left since rows are stored top
      // to bottom; any exact match becomes fully transparent.
      return rgb[0] == topLeft[0] && rgb[1] == topLeft[1] && rgb[2] == topLeft[2] ? 0 : 255;
    case tiaSuperBlackTransparent:
      return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0 ? 0 : 255;
    case tiaAlphaFromIntensity:
    case tiaLuminance:
      return static_cast<std::uint8_t>(intensity);
    case tiaLuminanceSqrt:
      // The square root on the 0..1 scale lifts faint pixels: intensity 64 gives sqrt(0.251) *
      // 255, about 127.7, rounded to 128.
      return static_cast<std::uint8_t>(std::lround(std::sqrt(intensity / 255.0) * 255));
    case tiaOpaque:
      return 255;
    case tiaInverseLuminance:
    // The inverse modes fall through to the assertion; with assertions compiled out their pixels
    // come out opaque.
    case tiaInverseLuminanceSqrt:
      break;
  }
  assert(false && "TGLCustomBitmapFont::PrepareImage(): unsupported GlyphsAlpha");
  return 255;
}

GLenum GLMinFilter(TGLMinFilter filter) {
  constexpr GLenum filters[] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  // Indexes the table by the enum's integer value, so only values 0 to 5 map; the four mipmap
  // filters rely on the levels UploadGlyphs builds for them.
  return filters[filter];
}

}  // namespace

// --- ranges

void TBitmapFontRange::SetStartASCII(unsigned char code) {
  start_ = code;
  // Keeps start <= stop by dragging stop up: a range 65..70 given start 80 becomes 80..80.
  stop_ = std::max(stop_, start_);
}

void TBitmapFontRange::SetStopASCII(unsigned char code) {
  stop_ = code;
  // Mirror of SetStartASCII: a range 65..70 given stop 60 becomes 60..60.
  start_ = std::min(start_, stop_);
}

// --- custom font: properties

TGLCustomBitmapFont::~TGLCustomBitmapFont() {
  // Iterates a copy because a user's BitmapFontRemoved may call UnRegisterUser, which erases from
  // users_ and would invalidate a loop over the live vector.
  const std::vector<TGLBitmapFontUser*> users = users_;
  for (TGLBitmapFontUser* user : users) user->BitmapFontRemoved();
  assert(users_.empty() && "TGLCustomBitmapFont::~TGLCustomBitmapFont(): font destroyed while still in use");
}

void TGLCustomBitmapFont::SetRanges(const TBitmapFontRanges& ranges) {
  // Overlap between ranges is not checked; in ComputeGridRectangles a later range overwrites an
  // earlier one's rectangle for a shared code.
  ranges_ = ranges;
  InvalidateUsers();
}

int TGLCustomBitmapFont::GlyphCount() const {
  int count = 0;
  // Counts codes per range, so a code covered by two ranges counts twice.
  for (const TBitmapFontRange& range : ranges_) count += range.StopASCII() - range.StartASCII() + 1;
  return count;
}

void TGLCustomBitmapFont::SetGlyphs(const Image& glyphs) {
  // Only the channel count is checked, and only when assertions are on.
  assert(glyphs.channels == 4 && "TGLCustomBitmapFont::SetGlyphs(): the picture must be RGBA");
  glyphs_ = glyphs;
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetCharWidth(int width) {
  if (width == charWidth_) return;
  // The early return compares the raw argument, so setting 0 while 1 is stored stores 1 again and
  // still notifies the users.
  charWidth_ = width < 2 ? 1 : width;
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetCharHeight(int height) {
  if (height == charHeight_) return;
  charHeight_ = height < 2 ? 1 : height;
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetGlyphsIntervalX(int interval) {
  // Negative spacing is clamped to 0; unlike the size setters, an unchanged value still
  // invalidates.
  glyphsIntervalX_ = std::max(interval, 0);
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetGlyphsIntervalY(int interval) {
  glyphsIntervalY_ = std::max(interval, 0);
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetHSpace(int space) {
  hSpace_ = std::max(space, 0);
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetVSpace(int space) {
  vSpace_ = std::max(space, 0);
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetMinFilter(TGLMinFilter filter) {
  if (filter == minFilter_) return;
  minFilter_ = filter;
  // Filters are texture state, and the min filter also decides between plain and mipmapped upload,
  // so the texture is marked for rebuild.
  textureDirty_ = true;
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetMagFilter(TGLMagFilter filter) {
  if (filter == magFilter_) return;
  magFilter_ = filter;
  textureDirty_ = true;
  InvalidateUsers();
}

void TGLCustomBitmapFont::SetMetrics(int charWidth, int charHeight, int italicCorrection) {
  // Stores the three values as given, with none of the setters' clamping and no user notification.
  charWidth_ = charWidth;
  charHeight_ = charHeight;
  italicCorrection_ = italicCorrection;
}

// --- users and metrics

void TGLCustomBitmapFont::RegisterUser(TGLBitmapFontUser* user) {
  // A duplicate only trips the assertion in debug builds; otherwise the user is appended a second
  // time.
  assert(std::find(users_.begin(), users_.end(), user) == users_.end() &&
         "TGLCustomBitmapFont::RegisterUser(): user registered twice");
  users_.push_back(user);
}

// std::erase removes every copy of the pointer; an unknown pointer leaves the list unchanged.
void TGLCustomBitmapFont::UnRegisterUser(TGLBitmapFontUser* user) { std::erase(users_, user); }

void TGLCustomBitmapFont::InvalidateUsers() {
  // Widths() allocates the array if absent, so invalidation always leaves one filled with
  // CharWidth, discarding any per-glyph widths.
  Widths().fill(charWidth_);
  rectangles_.reset();
  for (TGLBitmapFontUser* user : users_) user->BitmapFontChanged();
}

std::array<int, 256>& TGLCustomBitmapFont::Widths() {
  if (!widths_) {
    // Filled with CharWidth so every code, in a range or not, starts with the cell width.
    widths_ = std::make_unique<std::array<int, 256>>();
    widths_->fill(charWidth_);
  }
  return *widths_;
}

std::array<TCharRect, 256>& TGLCustomBitmapFont::Rectangles() {
  if (!rectangles_) rectangles_ = std::make_unique<std::array<TCharRect, 256>>();
  return *rectangles_;
}

int TGLCustomBitmapFont::CharacterWidth(unsigned char code) { return Widths()[code]; }

int TGLCustomBitmapFont::CalcStringWidth(const std::string& text) {
  if (text.empty()) return 0;
  // Each character adds italic correction plus HSpace, minus one trailing HSpace: "ab" with widths
  // 10 and 12, no italic correction and HSpace 1 gives 2 * 1 - 1 + 22 = 23.
  int width = static_cast<int>(text.size()) * (italicCorrection_ + hSpace_) - hSpace_;
  for (const char c : text) width += CharacterWidth(static_cast<unsigned char>(c));
  return width;
}

TCharRect TGLCustomBitmapFont::CharRect(unsigned char code) const {
  // Before the first RenderString, or after any invalidation, this returns an all-zero rectangle
  // without allocating.
  return rectangles_ ? (*rectangles_)[code] : TCharRect{};
}

void TGLCustomBitmapFont::ComputeGridRectangles() {
  std::array<TCharRect, 256>& rects = Rectangles();
  const auto w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
  // Columns in the picture, counting an interval after the last one: a 256-pixel picture of
  // 16-pixel cells with interval 0 gives 16. The floor of 1 keeps the divisor below nonzero.
  const int columns = std::max(1, (glyphs_.width + glyphsIntervalX_) / (glyphsIntervalX_ + charWidth_));
  for (const TBitmapFontRange& range : ranges_)
    for (int code = range.StartASCII(); code <= range.StopASCII(); ++code) {
      // Cell index in reading order: with StartGlyphIdx 0, start 32 and 16 columns, code 65 lands
      // in cell 33, row 2, column 1.
      const int cell = range.StartGlyphIdx() + code - range.StartASCII();
      const int row = cell / columns, column = cell % columns;
      const auto px = static_cast<float>(column * (charWidth_ + glyphsIntervalX_));
      const auto py = static_cast<float>(row * (charHeight_ + glyphsIntervalY_));
      // Pixel positions are divided by the power-of-two texture size, not the picture's, and t is
      // flipped because UploadGlyphs stores rows bottom-up. The right edge uses the code's own
      // width, and the 0.05-pixel inset pulls each edge inside its cell.
      rects[static_cast<std::size_t>(code)] = {(px + 0.05f) / w, (h - (py + 0.05f)) / h,
                                               (px + static_cast<float>(Widths()[static_cast<std::size_t>(code)]) - 0.05f) / w,
                                               (h - (py + static_cast<float>(charHeight_) - 0.05f)) / h};
    }
}

// --- texture

void TGLCustomBitmapFont::ReleaseTexture() {
  // Marking dirty makes the next RenderString allocate a new name and upload again.
  texture_.DestroyHandle();
  textureDirty_ = true;
}

void TGLCustomBitmapFont::PrepareImage() {
  // Reuses the existing texture name or allocates one; the upload and parameter calls below act on
  // this binding.
  glBindTexture(GL_TEXTURE_2D, texture_.Handle() != 0 ? texture_.Handle() : texture_.AllocateHandle());
  assert(texture_.Handle() != 0 && "TGLCustomBitmapFont::PrepareImage(): no texture name");
  // An empty picture leaves the texture without an image and the recorded texture size unchanged;
  // only the parameters are set.
  if (glyphs_.width > 0) UploadGlyphs();
  ApplyTextureParameters();
  textureDirty_ = false;
}

// The picture at the top-left of a power-of-two canvas, rows bottom-up as GL wants them, with
// alpha made by GlyphsAlpha.
void TGLCustomBitmapFont::UploadGlyphs() {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  // Each side is the next power of two, capped at the GL limit; a picture larger than the limit is
  // cut off at its right and bottom edges.
  const int width = std::min(NextPowerOfTwo(glyphs_.width), static_cast<int>(maxSide));
  const int height = std::min(NextPowerOfTwo(glyphs_.height), static_cast<int>(maxSide));
  // Zero-filled, so the padding around the picture is transparent black.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  const std::uint8_t* topLeft = glyphs_.pixels.data();
  for (int y = 0; y < std::min(height, glyphs_.height); ++y)
    for (int x = 0; x < std::min(width, glyphs_.width); ++x) {
      const std::uint8_t* source =
          &glyphs_.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs_.width) + static_cast<std::size_t>(x)) * 4];
      std::uint8_t* target =
          &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      std::copy(source, source + 3, target);
      target[3] = AlphaOf(glyphsAlpha_, source, topLeft);
    }
  // Rows are width * 4 bytes, always a multiple of 4. The other unpack settings are reset so that
  // leftover state cannot skip rows or pixels or restride the buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // Only the two non-mipmap filters upload a single level; every other filter gets the levels
  // gluBuild2DMipmaps generates.
  if (minFilter_ == miNearest || minFilter_ == miLinear) {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(TextureFormat()), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(TextureFormat()), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
  }
  // Recorded after the upload because ComputeGridRectangles divides by these.
  textureWidth_ = width;
  textureHeight_ = height;
}

void TGLCustomBitmapFont::ApplyTextureParameters() const {
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GLMinFilter(minFilter_)));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_ == maNearest ? GL_NEAREST : GL_LINEAR);
}

// --- strings

int TGLCustomBitmapFont::LineOffset(const std::string& text, std::size_t start, TAlignment alignment) {
  if (alignment == taLeftJustify) return 0;
  // find returns npos when no carriage return follows, and min turns that into the text's end.
  const std::size_t end = std::min(text.find(static_cast<char>(kCarriageReturn), start), text.size());
  const int width = CalcStringWidth(text.substr(start, end - start));
  if (alignment == taRightJustify) return -width;
  // Centred lines shift left by half their width, rounded by nearbyint, which rounds halves to
  // even in the default mode: width 23 gives -11.5 and then -12.
  return static_cast<int>(std::nearbyint(-width * 0.5));
}

void TGLCustomBitmapFont::RenderString(TRenderContextInfo&, const std::string& text, TAlignment alignment,
                                       TGLTextLayout layout, const TColorVector& color, const TTexPoint* start,
                                       bool reverseY) {
  if (glyphs_.width == 0 || text.empty()) return;
  // A self-rasterising font fills its rectangles while building its image, so a missing table
  // forces a rebuild for it. A grid font only recomputes its rectangles below, after the texture
  // size is known.
  if (textureDirty_ || texture_.Handle() == 0 || (!rectangles_ && RasterisesItself())) PrepareImage();
  if (!rectangles_) ComputeGridRectangles();

  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), static_cast<char>(kCarriageReturn)));
  // Height of the whole block: two lines of 16-pixel cells with VSpace 1 give 2 * 17 - 1 = 33.
  // tlCenter then starts at y = 16 (16.5 rounded to even) and tlBottom at 33.
  const int block = lines * (charHeight_ + vSpace_) - vSpace_;
  const int vertical = layout == tlTop ? 0 : layout == tlCenter ? static_cast<int>(std::nearbyint(block * 0.5)) : block;
  const float startX = start != nullptr ? start->s : 0, startY = start != nullptr ? start->t : 0;
  float x = static_cast<float>(LineOffset(text, 0, alignment)) + startX;
  float y = static_cast<float>(vertical) + startY;
  // Negative by default so each quad hangs below its line's y, while lineStep moves each new line
  // down by cell height plus VSpace.
  const float cellHeight = static_cast<float>(reverseY ? charHeight_ : -charHeight_);
  const auto lineStep = static_cast<float>(-(charHeight_ + vSpace_));
  const auto spaceStep = static_cast<float>(CharacterWidth(kSpace) + italicCorrection_ + hSpace_);

  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, texture_.Handle());
  // GL_MODULATE multiplies texel colour and alpha by the colour set below, tinting the glyphs.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Saves the current colour so that glColor4f does not carry over into later drawing.
  glPushAttrib(GL_CURRENT_BIT);
  glColor4f(color.red, color.green, color.blue, color.alpha);
  glBegin(GL_QUADS);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code == kCarriageReturn) {
      // Each line gets its own alignment offset, measured from the text after the carriage return.
      x = static_cast<float>(LineOffset(text, i + 1, alignment)) + startX;
      y += lineStep;
    } else if (code == kSpace) {
      x += spaceStep;
    } else if (code > kSpace) {
      const int width = CharacterWidth(code);
      // A code of zero width is skipped without advancing.
      if (width <= 0) continue;
      const TCharRect& r = (*rectangles_)[code];
      const float right = x + static_cast<float>(width), bottom = y + cellHeight;
      glTexCoord2f(r.left, r.top);
      glVertex2f(x, y);
      glTexCoord2f(r.left, r.bottom);
      glVertex2f(x, bottom);
      glTexCoord2f(r.right, r.bottom);
      glVertex2f(right, bottom);
      glTexCoord2f(r.right, r.top);
      glVertex2f(right, y);
      // The cell is widened by the italic overhang; the step to the next character is not, so
      // that drawn lines are as wide as CalcStringWidth says and alignment holds for italics.
      x = right + static_cast<float>(italicCorrection_ + hSpace_);
    }
  }
  glEnd();
  // The state cache writes through and keeps no record of bound textures to invalidate.
  glPopAttrib();
}
