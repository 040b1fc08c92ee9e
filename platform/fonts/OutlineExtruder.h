#pragma once
// Solid glyphs from font outlines, one OpenGL display list per character code: on Windows
// wglUseFontOutlinesA itself with WGL_FONT_POLYGONS, on Linux our stand-in for it over FreeType.
//
// Units are the font's em square (1 = one em). Each list draws the glyph as filled triangles
// with normals: the front face at z = 0 facing +Z and, when extrusion > 0, the back face at
// z = -extrusion facing -Z and the side walls facing outwards, all wound counter-clockwise seen
// from outside; it then translates the model-view by the glyph's advance. Control codes draw
// nothing and do not advance; characters the font lacks draw its missing-glyph shape.
#include <GL/gl.h>

#include "platform/fonts/FontLookup.h"

// The Windows GLYPHMETRICSFLOAT record, in em units.
struct TGlyphMetricsFloat {
  float gmfBlackBoxX = 0;        // width of the smallest box holding the outline
  float gmfBlackBoxY = 0;        // its height
  float gmfptGlyphOriginX = 0;   // its upper-left corner relative to the origin, +Y up
  float gmfptGlyphOriginY = 0;
  float gmfCellIncX = 0;         // advance
  float gmfCellIncY = 0;
};

// Fills lists listBase .. listBase + count - 1 (already generated in the current context) with
// the glyphs of codes first .. first + count - 1 (0..255), and metrics[0 .. count - 1] with their
// metrics. deviation: largest distance of the polygons from the curves in em units; 0 means one
// font design unit. extrusion: depth in em units, >= 0. Throws std::runtime_error (naming the
// font file, or on Windows the face) when the font cannot be read; lists already filled stay
// filled.
void BuildGlyphLists(const FontFile& font, int first, int count, GLuint listBase, float deviation, float extrusion,
                     TGlyphMetricsFloat* metrics);
