// Every 3DS file of the shared corpus: the raw records agree with what lib3ds and a plain chunk
// walker found (reference.json), and the import gives a model that holds its invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "formats/3ds/File3DS.h"
#include "formats/RegisterMeshFormats.h"
#include "mesh/GLBaseMesh.h"
#include "tests/support/CorpusDir.h"
#include "tests/support/ReaderChecks.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Resolved once, when the test binary starts; every corpus path below is built from it.
const fs::path kCorpus = test_support::CorpusDir();

// Reads the whole file in binary mode, so the bytes reach the loader unchanged.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Corpus3DS : public ::testing::Test {
 protected:
  // Skips the fixture's tests when the reference is absent. Otherwise it keeps the reference's
  // "files" object, keyed by corpus file name.
  void SetUp() override {
    if (!fs::exists(kCorpus / "reference.json")) GTEST_SKIP() << test_support::CorpusMissing(kCorpus / "reference.json");
    std::ifstream in(kCorpus / "reference.json");
    reference = json::parse(in)["files"];
  }
  // The corpus's 3DS files that lib3ds read.
  std::vector<std::string> ReadableFiles() const {
    // nlohmann::json objects iterate in key order, so the names come out sorted. Only 3DS entries
    // whose lib3ds read succeeded are kept.
    std::vector<std::string> names;
    for (const auto& [name, entry] : reference.items()) {
      if (entry["format"] == "3ds" && entry["lib3ds"]["ok"]) names.push_back(name);
    }
    return names;
  }

  json reference;
};

// The reference stores a colour as an [r, g, b] array, and each channel must match to within 1e-5.
void ExpectColor(const TFColor3DS& actual, const json& expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected[0].get<float>(), 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected[1].get<float>(), 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected[2].get<float>(), 1e-5f) << what;
}

// Colours and percentages the file leaves out keep the record's defaults (0) here and take
// lib3ds's own elsewhere, so only those the entry holds are compared. A 0xA08A chunk
// (transparency falling off inwards) turns the stored transparency negative here; lib3ds keeps it.
void CompareMaterial(TChunkNode3DS& entry, const TMaterial3DS& material, const json& expected, const std::string& what) {
  // holds reports whether the property's chunk id is found through SearchSiblings starting at the
  // entry's children.
  const auto holds = [&](std::uint16_t id) { return SearchSiblings(entry.children, id) != nullptr; };
  const std::pair<std::uint16_t, const char*> colors[] = {{0xA010, "ambient"}, {0xA020, "diffuse"}, {0xA030, "specular"}};
  const TFColor3DS* colorValues[] = {&material.ambient, &material.diffuse, &material.specular};
  for (int c = 0; c < 3; ++c) {
    if (holds(colors[c].first)) {
      ExpectColor(*colorValues[c], expected[colors[c].second], what + " " + colors[c].second);
    }
  }
  const std::pair<std::uint16_t, const char*> percentages[] = {{0xA040, "shininess"}, {0xA041, "shin_strength"}, {0xA050, "transparency"}};
  // The transparency is compared by magnitude, so an entry whose stored value went negative still
  // matches lib3ds's value.
  const float percentageValues[] = {material.shininess, material.shinStrength, std::fabs(material.transparency)};
  for (int p = 0; p < 3; ++p) {
    if (holds(percentages[p].first)) {
      EXPECT_NEAR(percentageValues[p], expected[percentages[p].second].get<float>(), 1e-5f) << what << " " << percentages[p].second;
    }
  }
  // Two-sidedness and the first texture map's name are compared whether or not their chunks are
  // present.
  EXPECT_EQ(material.twoSided, expected["two_sided"].get<bool>()) << what;
  EXPECT_EQ(material.texture.map.name, expected["texture1_map"]) << what;
}

// The chunk walker lists materials in file order; lib3ds lists them by name.
void CompareMaterials(TFile3DS& file, const json& entry, const std::string& name) {
  const json& walked = entry["chunks"]["materials"];
  // Both the walker and lib3ds must count as many materials as the file does before any material
  // is compared.
  ASSERT_EQ(file.Materials().CountMaterials(), static_cast<int>(walked.size())) << name;
  ASSERT_EQ(file.Materials().CountMaterials(), entry["lib3ds"]["material_count"].get<int>()) << name;
  for (int i = 0; i < file.Materials().CountMaterials(); ++i) {
    const TMaterial3DS& material = *file.Materials().MaterialAt(i);
    EXPECT_EQ(material.name, walked[static_cast<std::size_t>(i)]["name"]) << name;
    const json& lib3ds = entry["lib3ds"]["materials"];
    // lib3ds's list is searched by name because its order differs. With a duplicated name, find_if
    // returns the first match.
    const auto expected = std::find_if(lib3ds.begin(), lib3ds.end(), [&](const json& m) { return m["name"] == material.name; });
    ASSERT_NE(expected, lib3ds.end()) << name << ": lib3ds has no material " << material.name;
    // The i-th material entry's chunk is paired with the i-th material, so both lists are used in
    // the same file order.
    CompareMaterial(*MaterialEntries(file)[static_cast<std::size_t>(i)].chunk, material, *expected, name + " material " + material.name);
  }
}

// Groups that list no faces are left out, so only materials that some face uses are compared.
std::set<std::string> GroupMaterials(const TMesh3DS& mesh) {
  std::set<std::string> names;
  for (const TObjMat3DS& group : mesh.materialGroups) {
    if (!group.faces.empty()) names.insert(group.name);
  }
  return names;
}

// lib3ds lists meshes by name, so its entries are matched by name (the first unmatched one).
void CompareWithLib3ds(const TMesh3DS& mesh, std::multimap<std::string, json>& byName, const std::string& name) {
  auto hit = byName.find(mesh.name);
  ASSERT_NE(hit, byName.end()) << name << ": lib3ds has no mesh " << mesh.name;
  // The entry is copied before the erase, which would otherwise leave the reference dangling.
  // Erasing it means two meshes of the same name take two different entries in turn.
  const json expected = hit->second;
  byName.erase(hit);
  const std::string what = name + " mesh " + mesh.name;
  EXPECT_EQ(mesh.vertices.size(), expected["points"].get<std::size_t>()) << what;
  EXPECT_EQ(mesh.textureVertices.size(), expected["texels"].get<std::size_t>()) << what;
  EXPECT_EQ(mesh.faces.size(), expected["faces"].get<std::size_t>()) << what;
  EXPECT_EQ(mesh.isHidden, expected["hidden"].get<bool>()) << what;
  // lib3ds gives only whether some face has a nonzero smoothing mask, so the masks are reduced to
  // that same flag.
  const bool anySmoothing = std::any_of(mesh.smoothingMasks.begin(), mesh.smoothingMasks.end(), [](std::uint32_t m) { return m != 0; });
  EXPECT_EQ(anySmoothing, expected["smoothing_nonzero"].get<bool>()) << what;
  const auto materials = expected["face_materials"].get<std::set<std::string>>();
  EXPECT_EQ(GroupMaterials(mesh), materials) << what;
}

// The chunk walker lists objects in file order with their material groups.
void CompareWithChunkWalker(const TMesh3DS& mesh, const json& object, const std::string& name) {
  const std::string what = name + " mesh " + mesh.name;
  EXPECT_EQ(mesh.name, object["name"]) << what;
  ASSERT_EQ(mesh.materialGroups.size(), object["mat_groups"].size()) << what;
  for (std::size_t g = 0; g < mesh.materialGroups.size(); ++g) {
    EXPECT_EQ(mesh.materialGroups[g].name, object["mat_groups"][g]["name"]) << what;
    EXPECT_EQ(mesh.materialGroups[g].faces.size(), object["mat_groups"][g]["faces"].get<std::size_t>()) << what;
  }
  // The walker's flag is compared with whether the mesh has any smoothing masks at all, zero masks
  // included.
  EXPECT_EQ(!mesh.smoothingMasks.empty(), object["smoothing"].get<bool>()) << what;
}

TEST_F(Corpus3DS, RawRecordsAgreeWithTheReference) {
  for (const std::string& name : ReadableFiles()) {
    const json& entry = reference[name];
    const std::vector<std::uint8_t> bytes = ReadFile(kCorpus / "3ds" / name);
    TFile3DS file;
    file.Load(bytes);
    const json& lib3ds = entry["lib3ds"];
    // Mesh counts must agree with lib3ds first. Then the i-th mesh is compared with the i-th
    // walked object once the non-mesh objects are filtered out.
    ASSERT_EQ(file.Objects().CountMeshes(), lib3ds["mesh_count"].get<int>()) << name;
    std::multimap<std::string, json> byName;
    for (const json& mesh : lib3ds["meshes"]) byName.emplace(mesh["name"].get<std::string>(), mesh);
    std::vector<json> walked;
    for (const json& object : entry["chunks"]["objects"]) {
      if (object["kind"] == "mesh") walked.push_back(object);
    }
    ASSERT_EQ(walked.size(), static_cast<std::size_t>(file.Objects().CountMeshes())) << name;
    for (int i = 0; i < file.Objects().CountMeshes(); ++i) {
      const TMesh3DS& mesh = *file.Objects().MeshAt(i);
      CompareWithLib3ds(mesh, byName, name);
      CompareWithChunkWalker(mesh, walked[static_cast<std::size_t>(i)], name);
    }
    CompareMaterials(file, entry, name);
  }
}

TEST_F(Corpus3DS, EveryFileImportsIntoAFreeFormOrFailsCleanly) {
  RegisterMeshFormats();
  for (const auto& [name, entry] : reference.items()) {
    if (entry["format"] != "3ds") continue;
    TGLFreeForm mesh;
    const std::string path = (kCorpus / "3ds" / name).string();
    // Files lib3ds could not read must make the import throw EMeshError. The rest must load and
    // pass every reader check.
    if (!entry["lib3ds"]["ok"]) {
      EXPECT_THROW(mesh.LoadMeshFile(path), EMeshError) << name;
      continue;
    }
    ASSERT_NO_THROW(mesh.LoadMeshFile(path)) << name;
    EXPECT_EQ(ReaderFindings(mesh, mcAllChecks), "") << name;
    int visible = 0;
    // One mesh object is expected per lib3ds mesh that is not hidden and has at least three
    // points. For example, visible meshes of 8 and 2 points and a hidden one of 3 points give 1.
    for (const json& m : entry["lib3ds"]["meshes"]) visible += (!m["hidden"].get<bool>() && m["points"].get<int>() >= 3) ? 1 : 0;
    EXPECT_EQ(mesh.MeshObjects().Count(), visible) << name;
  }
}

}  // namespace
