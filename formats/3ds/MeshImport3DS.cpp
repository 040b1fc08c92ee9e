// One mesh record into one mesh object. Sections: checking indices; which vertex each corner ends
// on; the attribute lists and normals; face groups and library materials.
//
// The import runs in two passes over the faces: the first decides, through the used flags and the
// smoothing-group table, which vertex every corner ends on (copying a vertex when a face may not
// share it); the second adds each face's normal to its three final corners. Every normal starts at
// zero and only ever has face normals added, so this gives the same sums as doing both in one pass,
// and the lists are sized once instead of growing vertex by vertex.
//
// Final corners are kept as 32-bit indices beside the record rather than written back into its
// 16-bit faces: a mesh of many unsmoothed faces may need more than 65536 vertices once every face
// has corners of its own, and the mesh object's lists hold that many.
#include "formats/3ds/MeshImport3DS.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "formats/3ds/GL3DSVectorFile.h"
#include "mesh/ModelMaterials.h"

namespace {

// ------------------------------------------------------------------------------------------------
// Checking indices: the import never reads outside the record's arrays.

void CheckCorners(const TMesh3DS& record) {
  const std::size_t n = record.vertices.size();
  for (std::size_t f = 0; f < record.faces.size(); ++f) {
    for (std::uint16_t corner : {record.faces[f].v1, record.faces[f].v2, record.faces[f].v3}) {
      if (corner >= n) {
        throw E3DSError("Face " + std::to_string(f) + " of the mesh \"" + record.name + "\" uses vertex " +
                        std::to_string(corner) + ", but the mesh has " + std::to_string(n) + " vertices.");
      }
    }
  }
}

void CheckGroupFaces(const TMesh3DS& record) {
  for (const TObjMat3DS& group : record.materialGroups) {
    for (std::uint16_t face : group.faces) {
      if (face >= record.faces.size()) {
        throw E3DSError("The material group \"" + group.name + "\" of the mesh \"" + record.name + "\" lists face " +
                        std::to_string(face) + ", but the mesh has " + std::to_string(record.faces.size()) + " faces.");
      }
    }
  }
}

// ------------------------------------------------------------------------------------------------
// Which vertex each corner ends on. An added vertex is a copy of the record's vertex it came from.

struct Corners {
  std::vector<std::uint32_t> final;  // three per face, in face order
  std::vector<std::uint16_t> sources;  // the record's vertex each added vertex copies, in order
};

// Which vertex serves each smoothing group at each of the record's vertices: the group table.
// Most vertices serve one or two groups, so each keeps a short chain of (group, vertex) entries
// rather than a row of 32; a lookup walks at most 32 entries.
class GroupTable {
 public:
  explicit GroupTable(std::size_t vertices) : first_(vertices, -1) {}

  // The vertex serving group g at vertex t, or -1.
  std::int32_t Serving(std::uint16_t t, int g) const {
    for (std::int32_t e = first_[t]; e >= 0; e = entries_[static_cast<std::size_t>(e)].next) {
      if (entries_[static_cast<std::size_t>(e)].group == g) return entries_[static_cast<std::size_t>(e)].vertex;
    }
    return -1;
  }
  void SetServing(std::uint16_t t, int g, std::uint32_t vertex) {
    entries_.push_back({static_cast<std::int32_t>(vertex), first_[t], static_cast<std::uint8_t>(g)});
    first_[t] = static_cast<std::int32_t>(entries_.size() - 1);
  }

 private:
  struct Entry {
    std::int32_t vertex;
    std::int32_t next;
    std::uint8_t group;
  };
  std::vector<std::int32_t> first_;
  std::vector<Entry> entries_;
};

class CornerAssigner {
 public:
  explicit CornerAssigner(const TMesh3DS& record)
      : record_(record), used_(record.vertices.size(), 0), groups_(Smoothed() ? record.vertices.size() : 0) {}

  Corners Assign() {
    corners_.final.reserve(3 * record_.faces.size());
    for (std::size_t f = 0; f < record_.faces.size(); ++f) {
      const TFace3DS& face = record_.faces[f];
      // A face beyond the masks held has mask 0: it shares no vertex.
      const std::uint32_t mask = f < record_.smoothingMasks.size() ? record_.smoothingMasks[f] : 0;
      for (std::uint16_t corner : {face.v1, face.v2, face.v3}) {
        corners_.final.push_back(Smoothed() ? Smooth(corner, mask) : Flat(corner));
      }
    }
    return std::move(corners_);
  }

 private:
  bool Smoothed() const { return !record_.smoothingMasks.empty(); }

  // The first face to use a vertex keeps it; every later face gets a copy.
  std::uint32_t Flat(std::uint16_t t) {
    if (used_[t]) return AddVertex(t);
    used_[t] = true;
    return t;
  }

  // Faces whose masks have the same lowest set bit share the vertex serving that group.
  std::uint32_t Smooth(std::uint16_t t, std::uint32_t mask) {
    const int g = mask ? std::countr_zero(mask) : -1;
    if (!used_[t]) {
      used_[t] = true;
      if (g >= 0) groups_.SetServing(t, g, t);
      return t;
    }
    if (g < 0) return AddVertex(t);
    const std::int32_t serving = groups_.Serving(t, g);
    if (serving >= 0) return static_cast<std::uint32_t>(serving);
    const std::uint32_t added = AddVertex(t);
    groups_.SetServing(t, g, added);
    return added;
  }

  std::uint32_t AddVertex(std::uint16_t t) {
    corners_.sources.push_back(t);
    return static_cast<std::uint32_t>(record_.vertices.size() + corners_.sources.size() - 1);
  }

  const TMesh3DS& record_;
  std::vector<std::uint8_t> used_;  // bytes, not bits: a corner tests one
  GroupTable groups_;
  Corners corners_;
};

// ------------------------------------------------------------------------------------------------
// The attribute lists and normals

void FillPositions(const TMesh3DS& record, const std::vector<std::uint16_t>& sources, TMeshObject& object) {
  const int n = static_cast<int>(record.vertices.size());
  object.Positions.SetCount(n + static_cast<int>(sources.size()));
  for (int k = 0; k < n; ++k) {
    const TPoint3DS& p = record.vertices[static_cast<std::size_t>(k)];
    object.Positions[k] = {p.x, p.y, p.z};
  }
  for (std::size_t i = 0; i < sources.size(); ++i) object.Positions[n + static_cast<int>(i)] = object.Positions[sources[i]];
}

// Vertices beyond the texture vertices held get (0, 0).
void FillTexCoords(const TMesh3DS& record, const std::vector<std::uint16_t>& sources, TMeshObject& object) {
  if (record.textureVertices.empty()) return;
  const int n = static_cast<int>(record.vertices.size());
  object.TexCoords.SetCount(n + static_cast<int>(sources.size()));
  for (int k = 0; k < n && k < static_cast<int>(record.textureVertices.size()); ++k) {
    const TTexVert3DS& uv = record.textureVertices[static_cast<std::size_t>(k)];
    object.TexCoords[k] = {uv.u, uv.v, 0};
  }
  for (std::size_t i = 0; i < sources.size(); ++i) object.TexCoords[n + static_cast<int>(i)] = object.TexCoords[sources[i]];
}

TAffineVector Minus(const TAffineVector& a, const TAffineVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TAffineVector Cross(const TAffineVector& a, const TAffineVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// In double, so that sums of tiny faces (whose squares would underflow a float) and of huge ones
// still come out as unit vectors. A vertex used only by degenerate faces, or whose sum overflowed,
// has no direction: zero.
TAffineVector Normalized(const TAffineVector& n) {
  const double length = std::sqrt(double{n.x} * n.x + double{n.y} * n.y + double{n.z} * n.z);
  if (!(length > 0) || !std::isfinite(length)) return {};
  return {static_cast<float>(n.x / length), static_cast<float>(n.y / length), static_cast<float>(n.z / length)};
}

// Each face adds its unnormalised normal (so in proportion to its area) to its three corners.
void FillNormals(const std::vector<std::uint32_t>& corners, bool invert, TMeshObject& object) {
  object.Normals.SetCount(object.Positions.Count());
  for (std::size_t f = 0; f + 2 < corners.size(); f += 3) {
    const int a = static_cast<int>(corners[f]), b = static_cast<int>(corners[f + 1]), d = static_cast<int>(corners[f + 2]);
    const TAffineVector e1 = Minus(object.Positions[a], object.Positions[b]);
    const TAffineVector e2 = Minus(object.Positions[d], object.Positions[b]);
    const TAffineVector normal = invert ? Cross(e1, e2) : Cross(e2, e1);
    for (int corner : {a, b, d}) {
      TAffineVector& sum = object.Normals[corner];
      sum = {sum.x + normal.x, sum.y + normal.y, sum.z + normal.z};
    }
  }
  for (TAffineVector& n : object.Normals) n = Normalized(n);
}

// ------------------------------------------------------------------------------------------------
// Face groups and library materials

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

TColorVector Rgb1(const TFColor3DS& c) { return {c.r, c.g, c.b, 1}; }

// What a model keeps of a file's material: its colours and its texture.
TModelMaterial Described(const std::string& name, const TMaterial3DS& material) {
  TModelMaterial described;
  described.name = name;
  const float keep = 1 - material.shininess;
  const TFColor3DS& s = material.specular;
  // Halves round to even (the default rounding mode); OpenGL takes 0 .. 128.
  const float shininess = std::clamp(std::nearbyint((1 - material.shinStrength) * 128.0f), 0.0f, 128.0f);
  described.front = TModelFaceColors{
      Rgb1(material.ambient), Rgb1(material.diffuse), {s.r * keep, s.g * keep, s.b * keep, keep}, shininess};
  if (!Trimmed(material.texture.map.name).empty()) described.textureFile = material.texture.map.name;
  return described;
}

// The model's materials made from the file's materials, and the lightmap flag of one mesh.
class MaterialMaker {
 public:
  MaterialMaker(TFile3DS& file, TMeshModel& base) : file_(file), materials_(base.Materials()) {}

  bool LightmapUsed() const { return lightmapUsed_; }

  // The face group's material name: empty when the model keeps no materials.
  std::string MaterialName(const std::string& name) {
    const TMaterial3DS& material = FileMaterial(name);
    if (materials_ == nullptr || !materials_->KeepsMaterials()) return {};
    if (!materials_->HasMaterial(name)) materials_->AddMaterial(Described(name, material));
    return name;
  }

  // Index of the self-illumination map among the model's lightmaps, or -1.
  int LightmapIndex(const std::string& name) {
    const TMaterial3DS& material = FileMaterial(name);
    const std::string& map = material.illumMap.map.name;
    if (materials_ == nullptr || !materials_->KeepsLightmaps() || Trimmed(map).empty()) return -1;
    const int index = materials_->LightmapIndex(map);
    lightmapUsed_ = true;
    return index;
  }

 private:
  const TMaterial3DS& FileMaterial(const std::string& name) {
    const TMaterial3DS* material = file_.Materials().FindMaterial(name);
    if (!material) {
      throw EAssertionFailed("Assertion failure: a material group names the material \"" + name +
                             "\", which the file does not define.");
    }
    return *material;
  }

  TFile3DS& file_;
  TModelMaterials* materials_;
  bool lightmapUsed_ = false;
};

// The corners of count faces, the k-th being faceAt(k), as the group's vertex indices: written in
// place rather than added one by one.
template <class FaceAt>
void SetFaceCorners(const std::vector<std::uint32_t>& corners, TFGVertexIndexList& group, std::size_t count,
                    const FaceAt& faceAt) {
  group.VertexIndices.SetCount(3 * static_cast<int>(count));
  std::int32_t* out = group.VertexIndices.Data();
  for (std::size_t k = 0; k < count; ++k)
    for (std::size_t c = 3 * faceAt(k); c < 3 * faceAt(k) + 3; ++c) *out++ = static_cast<std::int32_t>(corners[c]);
}

void BuildFaceGroups(const TMesh3DS& record, const std::vector<std::uint32_t>& corners, MaterialMaker& materials,
                     TMeshObject& object) {
  if (record.materialGroups.empty()) {
    auto& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
    SetFaceCorners(corners, group, corners.size() / 3, [](std::size_t k) { return k; });
    return;
  }
  for (const TObjMat3DS& materialGroup : record.materialGroups) {
    auto& group = object.FaceGroups.AddNew<TFGVertexIndexList>();
    // Exporters write groups with no faces, or with an empty name and no material at all: such
    // a group draws nothing or names nothing, so it uses no material rather than failing the file.
    if (!materialGroup.faces.empty() && !materialGroup.name.empty()) {
      group.MaterialName = materials.MaterialName(materialGroup.name);
      group.LightMapIndex = materials.LightmapIndex(materialGroup.name);
    }
    const std::vector<std::uint16_t>& faces = materialGroup.faces;
    SetFaceCorners(corners, group, faces.size(), [&faces](std::size_t k) { return std::size_t{faces[k]}; });
  }
}

void FillLightmapCoords(TMeshObject& object) {
  object.LightMapTexCoords.SetCapacity(object.TexCoords.Count());
  for (const TAffineVector& uv : object.TexCoords) object.LightMapTexCoords.Add({uv.x, uv.y});
}

template <typename T>
void Free(std::vector<T>& items) {
  std::vector<T>().swap(items);
}

}  // namespace

void ImportMesh3DS(TFile3DS& file, TMesh3DS&& record, TMeshModel& base, TMeshNormalsOrientation orientation) {
  CheckCorners(record);
  CheckGroupFaces(record);
  TMeshObject& object = base.MeshObjects().AddNew<TMeshObject>();
  object.Name = record.name;
  object.Mode = mdmFaceGroups;
  Corners corners = CornerAssigner(record).Assign();
  Free(record.faces);
  Free(record.smoothingMasks);
  FillPositions(record, corners.sources, object);
  FillTexCoords(record, corners.sources, object);
  Free(record.vertices);
  Free(record.textureVertices);
  Free(corners.sources);
  FillNormals(corners.final, orientation == mnoInvert, object);
  MaterialMaker materials(file, base);
  BuildFaceGroups(record, corners.final, materials, object);
  if (materials.LightmapUsed()) FillLightmapCoords(object);
}
