#pragma once
// A model that keeps, by name, every material and lightmap its readers make, as a drawn mesh with
// its own and lightmap libraries would, but reads no picture: the readers' material paths run in
// programs that link the model alone (the sweeps, the fuzzers).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mesh/MeshModel.h"
#include "mesh/ModelMaterials.h"

class TKeptMaterials : public TModelMaterials {
 public:
  bool KeepsMaterials() const override { return true; }
  bool HasMaterial(const std::string& name) const override { return materials_.count(name) > 0; }
  void AddMaterial(const TModelMaterial& material) override { materials_.insert(material.name); }
  bool KeepsLightmaps() const override { return true; }
  int LightmapIndex(const std::string& textureFile) override {
    const auto found = std::find(lightmaps_.begin(), lightmaps_.end(), textureFile);
    if (found != lightmaps_.end()) return static_cast<int>(found - lightmaps_.begin());
    lightmaps_.push_back(textureFile);
    return static_cast<int>(lightmaps_.size()) - 1;
  }

 private:
  std::set<std::string> materials_;
  std::vector<std::string> lightmaps_;
};

class TModelKeepingMaterials : public TMeshModel {
 public:
  TModelMaterials* Materials() override { return &materials_; }

 private:
  TKeptMaterials materials_;
};
