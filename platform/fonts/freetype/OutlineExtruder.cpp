/*
 * Emulates wglUseFontOutlines over FreeType. Each character is found in the font's face, a
 * fallback face, or as U+FFFD (FaceChain). Its unscaled outline is flattened into polygon contours
 * in em units (Flattener). The contours are triangulated by GLU with the non-zero rule
 * (Tessellator). The glyph is then compiled into its display list as front face, mirrored back
 * face and side-wall quads, followed by a translation by its advance. Faces, flatteners and the
 * tessellator live only for one BuildGlyphLists call.
 */
#include "platform/fonts/OutlineExtruder.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fonts/freetype/FreeTypeFace.h"
#include "platform/fonts/Windows1252.h"
#include FT_OUTLINE_H

namespace {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
using Contour = std::vector<Point>;

// A curve is never cut into more pieces than this, whatever the deviation asked for.
constexpr int kMaxCurveSegments = 64;

// --- flattening

class Flattener {
 public:
  // Outlines arrive in font design units, and scale_ turns them into em units.
  Flattener(double unitsPerEm, double tolerance) : scale_(1 / unitsPerEm), tolerance_(tolerance) {}

  std::vector<Contour> Flatten(FT_Outline& outline) {
    // Zero shift and delta pass coordinates through unchanged.
    const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
    FT_Outline_Decompose(&outline, &funcs, this);
    // The last contour has no following MoveTo to close it.
    CloseContour();
    return std::move(contours_);
  }

 private:
  Point ToEm(const FT_Vector* v) const { return {static_cast<double>(v->x) * scale_, static_cast<double>(v->y) * scale_}; }
  static Flattener& Self(void* user) { return *static_cast<Flattener*>(user); }

  void CloseContour() {
    // FreeType's decomposition ends each contour back at its start. Dropping that repeated point
    // leaves the closing edge implied, as the side walls expect. Contours of fewer than three
    // points enclose nothing and are discarded.
    if (!current_.empty() && current_.front() == current_.back()) current_.pop_back();
    if (current_.size() >= 3) contours_.push_back(std::move(current_));
    current_.clear();
  }
  void Add(const Point& p) {
    // Consecutive duplicates would make zero-length edges.
    if (current_.empty() || !(current_.back() == p)) current_.push_back(p);
  }
  int Segments(double bend) const {
    // n segments keep the error at bend / n^2, so n = ceil(sqrt(bend / tolerance)). With bend 0.01
    // em and tolerance 0.001 em, sqrt(10) = 3.16 gives 4 segments. A straight curve (bend 0) still
    // gets 1 segment.
    const double n = std::ceil(std::sqrt(bend / tolerance_));
    return std::clamp(static_cast<int>(n), 1, kMaxCurveSegments);
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    Self(user).CloseContour();
    Self(user).Add(Self(user).ToEm(to));
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    Self(user).Add(Self(user).ToEm(to));
    return 0;
  }
  // Uniform steps keep a quadratic within |p0 - 2c + p1| / (8 n^2) of the curve.
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Flattener& self = Self(user);
    // The decomposition always starts with MoveTo, so current_ holds the curve's start point.
    const Point p0 = self.current_.back(), c = self.ToEm(control), p1 = self.ToEm(to);
    const int n = self.Segments(std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y) / 8);
    for (int i = 1; i <= n; ++i) {
      // i starts at 1 because t = 0 is the start point, which is already in the contour.
      const double t = static_cast<double>(i) / n, u = 1 - t;
      self.Add({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
    return 0;
  }
  // ... and a cubic within 3/4 of its larger second difference over n^2.
  static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Flattener& self = Self(user);
    const Point p0 = self.current_.back(), c1 = self.ToEm(control1), c2 = self.ToEm(control2), p1 = self.ToEm(to);
    // Both second differences of the control polygon are measured, and the larger one bounds the
    // error.
    const double bend = std::max(std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                                 std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y));
    const int n = self.Segments(bend * 3 / 4);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
      self.Add({a * p0.x + b * c1.x + d * c2.x + e * p1.x, a * p0.y + b * c1.y + d * c2.y + e * p1.y});
    }
    return 0;
  }

  double scale_;
  double tolerance_;
  Contour current_;
  std::vector<Contour> contours_;
};

// --- tessellation

// Triangles covering the outline by the non-zero rule (TrueType's), counter-clockwise seen from
// +Z. One tessellator serves every glyph of a call.
class Tessellator {
 public:
  Tessellator() : tess_(gluNewTess()) {
    if (tess_ == nullptr) throw std::runtime_error("GLU: cannot create a tessellator");
    using Callback = void (*)();
    // GLU takes every callback as a void (*)() and calls it with the signature the callback kind
    // implies.
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // Fixing the normal to +Z makes GLU output triangles counter-clockwise seen from +Z, whatever
    // the contour direction.
    gluTessNormal(tess_, 0, 0, 1);
  }
  ~Tessellator() { gluDeleteTess(tess_); }
  Tessellator(const Tessellator&) = delete;
  Tessellator& operator=(const Tessellator&) = delete;

  // Three points a triangle; empty when GLU gave up on the outline.
  std::vector<Point> Triangulate(const std::vector<Contour>& contours) {
    // State is reset because one tessellator is reused for every glyph.
    triangles_.clear();
    storage_.clear();
    failed_ = false;
    gluTessBeginPolygon(tess_, this);
    for (const Contour& contour : contours) {
      gluTessBeginContour(tess_);
      for (const Point& p : contour) {
        // GLU keeps the vertex pointers until EndPolygon, and a deque does not move earlier
        // elements when it grows.
        std::array<GLdouble, 3>& vertex = storage_.emplace_back(std::array<GLdouble, 3>{p.x, p.y, 0});
        gluTessVertex(tess_, vertex.data(), vertex.data());
      }
      gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    // An error, or output that is not whole triangles, yields no front or back faces.
    if (failed_ || triangles_.size() % 3 != 0) triangles_.clear();
    return triangles_;
  }

 private:
  static Tessellator& Self(void* data) { return *static_cast<Tessellator*>(data); }
  static void OnVertex(void* vertex, void* data) {
    const auto* xyz = static_cast<const GLdouble*>(vertex);
    // Each emitted vertex is a corner of the current triangle.
    Self(data).triangles_.push_back({xyz[0], xyz[1]});
  }
  // Its mere presence makes GLU emit separate triangles only.
  static void OnEdgeFlag(GLboolean, void*) {}
  static void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    *out = Self(data).storage_.emplace_back(std::array<GLdouble, 3>{coords[0], coords[1], 0}).data();
  }
  static void OnError(GLenum, void* data) { Self(data).failed_ = true; }

  GLUtesselator* tess_;
  std::deque<std::array<GLdouble, 3>> storage_;  // stable addresses for GLU
  std::vector<Point> triangles_;
  bool failed_ = false;
};

// --- emitting

struct Glyph {
  std::vector<Contour> contours;
  std::vector<Point> triangles;
  bool reverseFill = false;
};

void EmitFaces(const Glyph& glyph, float extrusion) {
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  // The front face keeps GLU's order, counter-clockwise seen from +Z.
  for (const Point& p : glyph.triangles) glVertex3d(p.x, p.y, 0);
  if (extrusion > 0) {
    glNormal3f(0, 0, -1);
    // Walking the list backwards reverses every triangle, so the back face is counter-clockwise
    // seen from -Z.
    for (auto p = glyph.triangles.rbegin(); p != glyph.triangles.rend(); ++p) glVertex3d(p->x, p->y, -extrusion);
  }
  glEnd();
}

// Outwards is left of the direction of travel for TrueType's clockwise outer contours, right of
// it for PostScript's counter-clockwise ones; holes run the other way and so face into the hole.
void EmitSideWalls(const Glyph& glyph, float extrusion) {
  glBegin(GL_QUADS);
  for (const Contour& contour : glyph.contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Point& a = contour[i];
      const Point& b = contour[(i + 1) % contour.size()];
      // (nx, ny) is the left perpendicular of a to b. On the clockwise square (0,1), (1,1), (1,0),
      // (0,0), the edge (0,1) to (1,1) gets (0,1), which points up and out.
      double nx = -(b.y - a.y), ny = b.x - a.x;
      const double length = std::hypot(nx, ny);
      // Guards against a zero-length edge, such as the wrap from last to first point.
      if (length == 0) continue;
      if (glyph.reverseFill) nx = -nx, ny = -ny;
      glNormal3d(nx / length, ny / length, 0);
      // Swapping the ends for reversed contours keeps each quad counter-clockwise seen from
      // outside. For the edge above, a, b, b at depth, a at depth has the normal +Y.
      const Point& first = glyph.reverseFill ? b : a;
      const Point& second = glyph.reverseFill ? a : b;
      glVertex3d(first.x, first.y, 0);
      glVertex3d(second.x, second.y, 0);
      glVertex3d(second.x, second.y, -extrusion);
      glVertex3d(first.x, first.y, -extrusion);
    }
  }
  glEnd();
}

// Glyphs are loaded unscaled, so every metric is in design units and divided by units per em. A
// glyph without contours, such as a space, keeps a zero black box but still gets its advance. The
// vertical advance stays 0.
TGlyphMetricsFloat Metrics(const FT_Glyph_Metrics& m, bool empty, double unitsPerEm) {
  const auto em = [unitsPerEm](FT_Pos v) { return static_cast<float>(static_cast<double>(v) / unitsPerEm); };
  TGlyphMetricsFloat metrics;
  if (!empty) {
    metrics.gmfBlackBoxX = em(m.width);
    metrics.gmfBlackBoxY = em(m.height);
    metrics.gmfptGlyphOriginX = em(m.horiBearingX);
    metrics.gmfptGlyphOriginY = em(m.horiBearingY);
  }
  metrics.gmfCellIncX = em(m.horiAdvance);
  return metrics;
}

// --- faces

constexpr char32_t kReplacementCharacter = 0xFFFD;

// A face opened for this call, with the flattening its design units call for.
struct OpenFace {
  // Members are initialised in declaration order, so face is open before flattener reads
  // units_per_EM. A deviation of 0 means one design unit, e.g. 1/2048 em for a 2048-unit font.
  OpenFace(const FontFile& fontFile, float deviation)
      : file(fontFile),
        face(fontFile),
        flattener(face.Get()->units_per_EM, deviation > 0 ? deviation : 1.0 / face.Get()->units_per_EM) {}
  FontFile file;
  FreeTypeFace face;
  Flattener flattener;
};

struct GlyphSource {
  // Points into FaceChain's deque, so the pointer is valid while the chain lives.
  OpenFace* face;
  FT_UInt index;
  bool replacement;
};

// The font's own face, then the fallback faces opened for the characters it lacks.
class FaceChain {
 public:
  // The font's own face is always first, and Covering and Find rely on that.
  FaceChain(const FontFile& font, float deviation) : deviation_(deviation) { faces_.emplace_back(font, deviation); }

  // First a face that has the character, then one that has U+FFFD, and last glyph 0 of the font's
  // own face. The last two are marked as replacements.
  GlyphSource Find(char32_t codePoint) {
    if (const auto source = Covering(codePoint)) return *source;
    if (const auto source = Covering(kReplacementCharacter)) return {source->face, source->index, true};
    return {&faces_.front(), 0, true};
  }

 private:
  std::optional<GlyphSource> Covering(char32_t codePoint) {
    // A glyph index of 0 means missing, so a non-zero index selects this face.
    if (const FT_UInt index = faces_.front().face.GlyphIndex(codePoint)) return GlyphSource{&faces_.front(), index, false};
    // Fallbacks are searched using the own font's family and style. Each lacking character is a
    // new fontconfig query.
    const std::optional<FontFile> fallback = FindFallbackFontFile(faces_.front().file, codePoint);
    if (!fallback) return std::nullopt;
    OpenFace& face = Opened(*fallback);
    // The opened face is checked again, and a face without the glyph does not count.
    if (const FT_UInt index = face.face.GlyphIndex(codePoint)) return GlyphSource{&face, index, false};
    return std::nullopt;
  }
  OpenFace& Opened(const FontFile& file) {
    // A face is matched by file and index, so each one opens at most once per call.
    for (OpenFace& face : faces_)
      if (face.file.path == file.path && face.file.faceIndex == file.faceIndex) return face;
    return faces_.emplace_back(file, deviation_);
  }

  float deviation_;
  std::deque<OpenFace> faces_;  // stable addresses
};

}  // namespace

std::vector<BuiltGlyph> BuildGlyphLists(const FontFile& font, std::span<const GlyphRequest> glyphs, float deviation,
                                        float extrusion) {
  // Opens the font's face here, so an unreadable font throws before any list is touched.
  FaceChain faces(font, deviation);
  Tessellator tessellator;
  std::vector<BuiltGlyph> built(glyphs.size());
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    // Every list is compiled, so a control character leaves an empty list with no advance.
    glNewList(glyphs[k].list, GL_COMPILE);
    if (!IsControlCharacter(glyphs[k].codePoint)) {
      const GlyphSource source = faces.Find(glyphs[k].codePoint);
      FT_Face face = source.face->face.Get();
      // Unscaled and unhinted loading gives exact design-unit outlines, and embedded bitmaps are
      // skipped because only outlines can be extruded.
      if (FT_Load_Glyph(face, source.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
        // Closes the open list before throwing, and lists already built stay filled.
        glEndList();
        throw std::runtime_error("FreeType: cannot load the glyph of " + CodePointName(glyphs[k].codePoint) + " from \"" +
                                 source.face->file.path + "\"");
      }
      // ReverseFill reads the glyph just loaded, so it must follow FT_Load_Glyph.
      Glyph glyph{source.face->flattener.Flatten(face->glyph->outline), {}, source.face->face.ReverseFill()};
      glyph.triangles = tessellator.Triangulate(glyph.contours);
      // Metrics use the units per em of the face that drew the glyph, which may be a fallback. The
      // face name reported is that face's family.
      built[k] = {Metrics(face->glyph->metrics, glyph.contours.empty(), face->units_per_EM), source.face->file.family,
                  source.replacement};
      EmitFaces(glyph, extrusion);
      if (extrusion > 0) EmitSideWalls(glyph, extrusion);
      // The advance is in em units, matching the vertices, and leaves the model-view at the next
      // glyph's origin.
      glTranslatef(built[k].metrics.gmfCellIncX, built[k].metrics.gmfCellIncY, 0);
    }
    glEndList();
  }
  return built;
}
