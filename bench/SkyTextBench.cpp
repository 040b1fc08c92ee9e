// The sky and text pieces whose cost lands on a frame or on start-up: the extruded glyph set of
// the user's text, the clock font's texture, and one draw of the sky at the scene's settings.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>

#include "platform/gl/OffscreenContext.h"
#include "glscene/GLCamera.h"
#include "sky/GLEarthSkyDome.h"
#include "text/FontManager.h"
#include "text/GLWindowsBitmapFont.h"

namespace {

// "Arial" bold, extrusion 0.1, finest deviation: the block of 256 lists made, the glyphs of a
// text built into it, then let go. Argument 0: the first 256 code points; 1: the default user
// text's characters.
void BM_ExtrudedGlyphSet(benchmark::State& state) {
  OffscreenGLContext context(64, 64);
  TFontManager& manager = TFontManager::Instance();
  std::u32string text = U"Your 3D text";
  if (state.range(0) == 0) {
    text.clear();
    for (char32_t code = 0; code <= 255; ++code) text.push_back(code);
  }
  for (auto _ : state) {
    TFontEntry* entry = manager.GetFontBase("Arial", fsBold, 0.1f, 0, 0, 255, nullptr);
    TFontManager::BuildGlyphs(*entry, text);
    glFinish();
    manager.Release(entry, nullptr);
  }
}
BENCHMARK(BM_ExtrudedGlyphSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The clock's "MS Sans Serif" bold -21 font rasterised and uploaded, as at its first string.
void BM_BitmapFontTexture(benchmark::State& state) {
  OffscreenGLContext context(64, 64);
  TGLWindowsBitmapFont font;
  font.Font().SetName("MS Sans Serif");
  font.Font().SetHeight(-21);
  font.Font().SetStyle(fsBold);
  TRenderContextInfo rci;
  bool nearest = false;
  for (auto _ : state) {
    // A filter change marks the texture dirty: the next string rebuilds it.
    font.SetMinFilter((nearest = !nearest) ? miNearest : miLinear);
    font.RenderString(rci, "0", taLeftJustify, tlTop, {1, 1, 1, 1});
    glFinish();
  }
}
BENCHMARK(BM_BitmapFontTexture)->Unit(benchmark::kMillisecond);

// One frame's sky: 2,354 coloured vertices in immediate mode.
void BM_SkyDraw(benchmark::State& state) {
  OffscreenGLContext context(640, 480);
  TGLEarthSkyDome dome;
  dome.SetSunElevation(37);
  TGLCamera camera;
  TRenderContextInfo rci;
  rci.camera = &camera;
  for (auto _ : state) {
    dome.BuildList(rci);
    glFinish();
  }
}
BENCHMARK(BM_SkyDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
