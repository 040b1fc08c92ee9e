// The chunk database's name lists: named objects of the scene section, and material entries of
// the scene section or, without one, of a material library. Built on first use after a load.
#include "formats/3ds/File3DS.h"

namespace {

using namespace chunk3ds;

// The first chunk with the id in section's subtree, then its later siblings with that id.
template <typename Visit>
void ForEachEntry(TChunkNode3DS* section, std::uint16_t id, Visit visit) {
  for (TChunkNode3DS* entry = SearchSubtree(section, id); entry; entry = SearchSiblings(entry->next, id)) {
    visit(*entry);
  }
}

std::string MaterialName(TFile3DS& file, TChunkNode3DS& entry) {
  TChunkNode3DS* nameChunk = SearchSubtree(&entry, kMatName);
  if (!nameChunk) return {};
  const std::string* name = file.ReadPayloadAs<std::string>(*nameChunk);
  std::string result = name ? *name : std::string();
  TFile3DS::ReleasePayload(*nameChunk);
  return result;
}

}  // namespace

const TNameList3DS& NamedObjects(TFile3DS& file) {
  TChunkDatabase3DS& db = file.Database();
  if (db.objectList && !db.objectListStale) return *db.objectList;
  auto list = std::make_unique<TNameList3DS>();
  ForEachEntry(SearchSubtree(db.root, kMeshData), kNamedObject, [&](TChunkNode3DS& object) {
    const std::string* name = file.ReadPayloadAs<std::string>(object);
    list->push_back({name ? *name : std::string(), &object});
  });
  db.objectList = std::move(list);
  db.objectListStale = false;
  return *db.objectList;
}

const TNameList3DS& MaterialEntries(TFile3DS& file) {
  TChunkDatabase3DS& db = file.Database();
  if (db.materialList && !db.materialListStale) return *db.materialList;
  TChunkNode3DS* section = SearchSubtree(db.root, kMeshData);
  if (!section) section = SearchSubtree(db.root, kMaterialLibrary);
  auto list = std::make_unique<TNameList3DS>();
  ForEachEntry(section, kMatEntry, [&](TChunkNode3DS& entry) { list->push_back({MaterialName(file, entry), &entry}); });
  db.materialList = std::move(list);
  db.materialListStale = false;
  return *db.materialList;
}
