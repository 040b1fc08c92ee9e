#include "platform/fonts/OutlineExtruder.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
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
  Flattener(double unitsPerEm, double tolerance) : scale_(1 / unitsPerEm), tolerance_(tolerance) {}

  std::vector<Contour> Flatten(FT_Outline& outline) {
    const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
    FT_Outline_Decompose(&outline, &funcs, this);
    CloseContour();
    return std::move(contours_);
  }

 private:
  Point ToEm(const FT_Vector* v) const { return {static_cast<double>(v->x) * scale_, static_cast<double>(v->y) * scale_}; }
  static Flattener& Self(void* user) { return *static_cast<Flattener*>(user); }

  void CloseContour() {
    if (!current_.empty() && current_.front() == current_.back()) current_.pop_back();
    if (current_.size() >= 3) contours_.push_back(std::move(current_));
    current_.clear();
  }
  void Add(const Point& p) {
    if (current_.empty() || !(current_.back() == p)) current_.push_back(p);
  }
  int Segments(double bend) const {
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
    const Point p0 = self.current_.back(), c = self.ToEm(control), p1 = self.ToEm(to);
    const int n = self.Segments(std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y) / 8);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      self.Add({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
    return 0;
  }
  // ... and a cubic within 3/4 of its larger second difference over n^2.
  static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Flattener& self = Self(user);
    const Point p0 = self.current_.back(), c1 = self.ToEm(control1), c2 = self.ToEm(control2), p1 = self.ToEm(to);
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
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess_, 0, 0, 1);
  }
  ~Tessellator() { gluDeleteTess(tess_); }
  Tessellator(const Tessellator&) = delete;
  Tessellator& operator=(const Tessellator&) = delete;

  // Three points a triangle; empty when GLU gave up on the outline.
  std::vector<Point> Triangulate(const std::vector<Contour>& contours) {
    triangles_.clear();
    storage_.clear();
    failed_ = false;
    gluTessBeginPolygon(tess_, this);
    for (const Contour& contour : contours) {
      gluTessBeginContour(tess_);
      for (const Point& p : contour) {
        std::array<GLdouble, 3>& vertex = storage_.emplace_back(std::array<GLdouble, 3>{p.x, p.y, 0});
        gluTessVertex(tess_, vertex.data(), vertex.data());
      }
      gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    if (failed_ || triangles_.size() % 3 != 0) triangles_.clear();
    return triangles_;
  }

 private:
  static Tessellator& Self(void* data) { return *static_cast<Tessellator*>(data); }
  static void OnVertex(void* vertex, void* data) {
    const auto* xyz = static_cast<const GLdouble*>(vertex);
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
  for (const Point& p : glyph.triangles) glVertex3d(p.x, p.y, 0);
  if (extrusion > 0) {
    glNormal3f(0, 0, -1);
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
      double nx = -(b.y - a.y), ny = b.x - a.x;
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      if (glyph.reverseFill) nx = -nx, ny = -ny;
      glNormal3d(nx / length, ny / length, 0);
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

}  // namespace

void BuildGlyphLists(const FontFile& font, int first, int count, GLuint listBase, float deviation, float extrusion,
                     TGlyphMetricsFloat* metrics) {
  FreeTypeFace face(font);
  const double unitsPerEm = face.Get()->units_per_EM;
  Flattener flattener(unitsPerEm, deviation > 0 ? deviation : 1 / unitsPerEm);
  Tessellator tessellator;
  for (int k = 0; k < count; ++k) {
    const auto code = static_cast<unsigned char>(first + k);
    metrics[k] = TGlyphMetricsFloat{};
    glNewList(listBase + static_cast<GLuint>(k), GL_COMPILE);
    if (!IsControlCharacter(Windows1252ToUnicode(code))) {
      if (FT_Load_Glyph(face.Get(), face.GlyphIndex(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
        glEndList();
        throw std::runtime_error("FreeType: cannot load glyph " + std::to_string(code) + " of \"" + font.path + "\"");
      }
      Glyph glyph{flattener.Flatten(face.Get()->glyph->outline), {}, face.ReverseFill()};
      glyph.triangles = tessellator.Triangulate(glyph.contours);
      metrics[k] = Metrics(face.Get()->glyph->metrics, glyph.contours.empty(), unitsPerEm);
      EmitFaces(glyph, extrusion);
      if (extrusion > 0) EmitSideWalls(glyph, extrusion);
      glTranslatef(metrics[k].gmfCellIncX, metrics[k].gmfCellIncY, 0);
    }
    glEndList();
  }
}
