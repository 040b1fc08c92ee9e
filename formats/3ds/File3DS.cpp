// Sections: loading; payloads; the record caches.
#include "formats/3ds/File3DS.h"

#include <cassert>
#include <new>

#include "formats/3ds/ByteReader.h"

namespace {

// Any other root id stops ReadTree right after the root node is stored, so the tree holds only
// that node.
bool IsKnownRoot(std::uint16_t id) {
  return id == chunk3ds::kM3DMagic || id == chunk3ds::kCMagic || id == chunk3ds::kMaterialLibrary;
}

// ASCII letters only: names are 8-bit strings of the file's code page.
std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string errors3ds::InvalidIndex(int index) { return "Invalid index " + std::to_string(index) + "."; }

// ------------------------------------------------------------------------------------------------
// Loading

void TFile3DS::Load(std::span<const std::uint8_t> bytes) {
  // The reference is taken before owned is moved, since owned is empty afterwards; the stream
  // lives on in ownedStream_.
  auto owned = std::make_unique<TMemoryStream3DS>(bytes);
  TStream3DS& stream = *owned;
  LoadFrom(stream, std::move(owned));
}

void TFile3DS::Load(TStream3DS& stream) { LoadFrom(stream, nullptr); }

void TFile3DS::LoadFrom(TStream3DS& stream, std::unique_ptr<TStream3DS> owned) {
  // Caches go first: objects_ holds pointers to nodes that Release frees.
  materials_.Clear();
  objects_.Clear();
  database_.Release();
  ownedStream_ = std::move(owned);
  stream_ = &stream;
  try {
    ReadTree();
  } catch (const std::bad_alloc&) {
    throw E3DSError(errors3ds::kNotEnoughMemory);
  }
}

void TFile3DS::ReadTree() {
  // The range is cut to the stream's size, so a file under 6 bytes throws EReadError from U16 or
  // U32, after the root node was added.
  ByteReader header(*stream_, 0, 6);
  TChunkNode3DS& root = database_.AddNode(nullptr);
  database_.root = &root;
  root.id = header.U16();
  root.length = header.U32();
  if (!IsKnownRoot(root.id)) return;
  if (progress_) progress_(0, static_cast<std::int32_t>(stream_->Size()));
  ReadChunkTree(*stream_, database_, root, progress_);
  NameKeyFramerParents(*this);
}

// ------------------------------------------------------------------------------------------------
// Payloads

TPayload3DS* TFile3DS::ReadPayload(TChunkNode3DS& node) {
  assert(stream_ && "TFile3DS::ReadPayload(): no file loaded");
  // Decoded at most once while held; ReleasePayload resets it, so a later call decodes again.
  if (!node.payload) node.payload = DecodePayload(*stream_, node);
  return node.payload.get();
}

// ------------------------------------------------------------------------------------------------
// The record caches

int TObjectList::CountMeshes() {
  // An empty cache means not counted yet; for a file without triangle objects it stays empty, so
  // MeshObjects runs again on every call.
  if (meshes_.empty()) {
    objects_ = MeshObjects(owner_);
    meshes_.resize(objects_.size());
  }
  return static_cast<int>(meshes_.size());
}

TMesh3DS* TObjectList::MeshAt(int index) {
  if (index < 0 || index >= CountMeshes()) return nullptr;
  std::unique_ptr<TMesh3DS>& slot = meshes_[static_cast<std::size_t>(index)];
  if (!slot) {
    auto mesh = std::make_unique<TMesh3DS>();
    BuildMeshRecord(owner_, *objects_[static_cast<std::size_t>(index)], *mesh);
    slot = std::move(mesh);
  }
  return slot.get();
}

std::unique_ptr<TMesh3DS> TObjectList::TakeMesh(int index) {
  // MeshAt does the range check and the building; the moved-from slot is null, so MeshAt rebuilds
  // it later.
  if (!MeshAt(index)) return nullptr;
  return std::move(meshes_[static_cast<std::size_t>(index)]);
}

int TMaterialList::CountMaterials() {
  if (materials_.empty()) materials_.resize(MaterialEntries(owner_).size());
  return static_cast<int>(materials_.size());
}

TMaterial3DS* TMaterialList::MaterialAt(int index) {
  // An empty list answers null before the range check, so no index throws then; with 3 materials,
  // index 5 throws "Invalid index 5.".
  if (CountMaterials() == 0) return nullptr;
  if (index < 0 || index >= CountMaterials()) throw E3DSError(errors3ds::InvalidIndex(index));
  std::unique_ptr<TMaterial3DS>& slot = materials_[static_cast<std::size_t>(index)];
  if (!slot) {
    auto material = std::make_unique<TMaterial3DS>();
    BuildMaterialRecord(owner_, index, *material);
    slot = std::move(material);
  }
  return slot.get();
}

// Materials are built in index order up to the first match, so the names of that built prefix
// answer later questions without scanning again.
TMaterial3DS* TMaterialList::FindMaterial(const std::string& name) {
  const std::string key = LowerCase(name);
  // A cached name maps to its first index, which is always inside the built prefix.
  if (auto hit = firstByName_.find(key); hit != firstByName_.end()) return MaterialAt(hit->second);
  while (builtPrefix_ < CountMaterials()) {
    TMaterial3DS* material = MaterialAt(builtPrefix_);
    // try_emplace keeps the earlier index when two materials share a lower-cased name.
    firstByName_.try_emplace(LowerCase(material->name), builtPrefix_);
    ++builtPrefix_;
    if (LowerCase(material->name) == key) return material;
  }
  // Reached only once every material is built and mapped, so a later miss skips the loop.
  return nullptr;
}

void TMaterialList::Clear() {
  materials_.clear();
  firstByName_.clear();
  builtPrefix_ = 0;
}
