#pragma once
// A reader registered as "testmesh" for model tests: it runs whatever the current test put in
// TestFormat::Read, so tests can fill a model, fail half-way, or look at what the base mesh set.
#include <functional>
#include <istream>

#include "mesh/MeshModel.h"

struct TestFormat {
  static inline std::function<void(TVectorFile&, std::istream&)> Read;

  // Registers the reader once per process.
  static void Register();
};

class TestVectorFile : public TVectorFile {
 public:
  using TVectorFile::TVectorFile;
  void ReadModel(std::istream& stream) override {
    if (TestFormat::Read) TestFormat::Read(*this, stream);
  }
};

inline void TestFormat::Register() {
  static const bool registered = [] {
    RegisterMeshFormat("TestMesh", "Model test files", CreateVectorFile<TestVectorFile>);
    return true;
  }();
  (void)registered;
}

// A skeleton mesh object with one triangle of face group material name, appended to mesh.
inline TSkeletonMeshObject& AddTriangle(TMeshModel& mesh, const std::string& material, const TAffineVector& a,
                                        const TAffineVector& b, const TAffineVector& c) {
  auto& object = mesh.MeshObjects().AddNew<TSkeletonMeshObject>();
  object.Mode = mdmFaceGroups;
  auto& group = object.FaceGroups.AddNew<TFGVertexNormalTexIndexList>();
  group.MaterialName = material;
  for (const TAffineVector& p : {a, b, c}) {
    const int v = object.FindOrAddVertex(0, p, {0, 0, 1});
    group.Add(v, v, object.TexCoords.Add({p.x, p.y, 0}));
  }
  return object;
}
