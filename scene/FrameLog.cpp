/*
 * Appends one line per frame step to the file named by VELMORA_FRAME_LOG. The constructor opens
 * the file once. Record writes nothing when no file was opened, and otherwise reads the camera,
 * its target and the user text's built glyphs from the scene.
 */
#include "scene/FrameLog.h"

#include <chrono>
#include <cstdlib>

#include "glscene/math/VectorGeometry.h"
#include "platform/fonts/Windows1252.h"

namespace {

// GDI gives a blank a box of a design unit or so.
constexpr float kLeastInk = 0.01f;

struct UserTextGlyphs {
  int inked = 0;
  int replacements = 0;
};

// A text without a font entry counts as zero glyphs. Characters that have not been built yet, and
// blanks narrower than kLeastInk, are skipped.
UserTextGlyphs GlyphsOf(const TGLSpaceText& text) {
  UserTextGlyphs glyphs;
  const TFontEntry* entry = text.FontEntry();
  if (entry == nullptr) return glyphs;
  for (const char32_t c : Utf8ToCodePoints(text.Text())) {
    const TEntryGlyph* glyph = entry->Glyph(c);
    if (glyph == nullptr || glyph->Built.metrics.gmfBlackBoxY < kLeastInk) continue;
    ++glyphs.inked;
    glyphs.replacements += glyph->Built.replacement ? 1 : 0;
  }
  return glyphs;
}

}  // namespace

TFrameLog::TFrameLog() {
  const char* path = std::getenv("VELMORA_FRAME_LOG");
  if (path == nullptr || *path == '\0') return;
  // Append mode keeps the lines of earlier runs in the same file.
  file_.reset(std::fopen(path, "a"));
  if (!file_) std::fprintf(stderr, "velmora: cannot write the frame log \"%s\"\n", path);
}

void TFrameLog::Record(TFlagScene& scene, double newTime) {
  if (!file_) return;
  const std::chrono::duration<double> wall = std::chrono::system_clock::now().time_since_epoch();
  const TAffineVector& eye = scene.Camera.Position();
  const TAffineVector absolute = scene.Camera.AbsolutePosition();
  const float distance = VectorLength(absolute - scene.Space.AbsolutePosition());
  const UserTextGlyphs glyphs = GlyphsOf(scene.TextUser);
  // frames_ is incremented before it is printed, so the first line reads frame 1.
  std::fprintf(file_.get(),
               "frame %ld %.6f distance %.6f focal %.4f camera %.5f %.5f %.5f eye %.5f %.5f %.5f time %.6f glyphs %d "
               "replacements %d\n",
               ++frames_, wall.count(), distance, scene.Camera.FocalLength(), eye.x, eye.y, eye.z, absolute.x,
               absolute.y, absolute.z, newTime, glyphs.inked, glyphs.replacements);
  // Each line is flushed at once, so a script reading the file sees it while the run goes on.
  std::fflush(file_.get());
}
