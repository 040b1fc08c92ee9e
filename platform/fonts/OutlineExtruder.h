#pragma once
// Solid glyphs from font outlines, one OpenGL display list per character: on Windows
// wglUseFontOutlinesW itself with WGL_FONT_POLYGONS, on Linux our stand-in for it over FreeType.
//
// Units are the font's em square (1 = one em). Each list draws the glyph as filled triangles
// with normals: the front face at z = 0 facing +Z and, when extrusion > 0, the back face at
// z = -extrusion facing -Z and the side walls facing outwards, all wound counter-clockwise seen
// from outside; it then translates the model-view by the glyph's advance. Control characters
// draw nothing and do not advance.
//
// A character the font's face lacks is drawn from a fallback face of the same style that has it
// (fontconfig's choice on Linux; on Windows the first of a few wide-coverage faces that has it).
// A character no installed outline font has is drawn as the replacement character U+FFFD, found
// the same way, or where no font has even that, as the face's missing-glyph shape. On Windows a
// character beyond the first plane (most emoji) is drawn so too: wglUseFontOutlinesW takes 16-bit
// characters.
#include <GL/gl.h>

#include <span>
#include <string>
#include <vector>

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

// A character and the display list (generated in the current context) its glyph goes into.
struct GlyphRequest {
  char32_t codePoint = 0;
  GLuint list = 0;
};

struct BuiltGlyph {
  TGlyphMetricsFloat metrics;
  std::string face;          // the family that drew it; empty for a control character
  bool replacement = false;  // no installed font has the character: a replacement stands in
};

// Fills each request's list with its character's glyph, and returns the glyphs' metrics and
// faces in the order of the requests. deviation: largest distance of the polygons from the
// curves in em units; 0 means one font design unit. extrusion: depth in em units, >= 0. Throws
// std::runtime_error (naming the font file, or on Windows the face) when a font cannot be read;
// lists already filled stay filled.
std::vector<BuiltGlyph> BuildGlyphLists(const FontFile& font, std::span<const GlyphRequest> glyphs, float deviation,
                                        float extrusion);
