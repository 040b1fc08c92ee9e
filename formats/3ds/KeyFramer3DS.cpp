// The key-framer node pass of a load: every node header learns its parent node's name, kept as
// an in-memory 0x80F0 child. It changes no mesh or material.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "formats/3ds/File3DS.h"

namespace {

using namespace chunk3ds;

// The six node chunk kinds; the naming pass visits them in this order, every node of one kind
// before the next.
constexpr std::array<std::uint16_t, 6> kNodeTags = {kTargetNodeTag, kObjectNodeTag, kCameraNodeTag,
                                                    kLightNodeTag,  kLTargetNodeTag, kSpotlightNodeTag};

// What one node chunk states about itself; parentId is the header's parent index, where -1 means
// no parent.
struct NodeRecord {
  std::int16_t id = 0;
  std::uint16_t tag = 0;
  std::string name;
  std::string instance;
  std::int16_t parentId = 0;
};

bool IsNodeTag(std::uint16_t id) { return std::find(kNodeTags.begin(), kNodeTags.end(), id) != kNodeTags.end(); }

// The 16-bit node id of the node chunk, or -1 when it has none.
std::int16_t NodeId(TFile3DS& file, TChunkNode3DS& node) {
  TChunkNode3DS* idChunk = SearchSubtree(&node, kNodeId);
  if (!idChunk) return -1;
  std::int16_t id = -1;
  file.TakePayload(*idChunk, id);
  return id;
}

NodeRecord ReadNodeRecord(TFile3DS& file, TChunkNode3DS& node) {
  NodeRecord record;
  TChunkNode3DS* headerChunk = SearchSubtree(&node, kNodeHeader);
  // A node without a header gives a default record: id 0, tag 0, parent 0 and no names.
  if (!headerChunk) return record;
  TNodeHeader3DS header;
  file.TakePayload(*headerChunk, header);
  record.name = std::move(header.name);
  record.id = NodeId(file, node);
  record.tag = node.id;
  record.parentId = header.parentIndex;
  // Only object nodes read an instance name, later joined to the name as "name.instance".
  TChunkNode3DS* instance = node.id == kObjectNodeTag ? SearchSubtree(&node, kInstanceName) : nullptr;
  if (instance) file.TakePayload(*instance, record.instance);
  return record;
}

std::vector<NodeRecord> ReadNodeRecords(TFile3DS& file, TChunkNode3DS& section) {
  std::vector<NodeRecord> records;
  for (TChunkNode3DS* child = section.children; child; child = child->next) {
    if (IsNodeTag(child->id)) records.push_back(ReadNodeRecord(file, *child));
  }
  // If any node lacks an id chunk, every record is renumbered by its place in this list (three
  // nodes get 0, 1, 2), and parent indices are then matched against those places.
  const bool unnumbered = std::any_of(records.begin(), records.end(), [](const NodeRecord& r) { return r.id == -1; });
  if (unnumbered) {
    for (std::size_t i = 0; i < records.size(); ++i) records[i].id = static_cast<std::int16_t>(i);
  }
  return records;
}

class ParentNamer {
 public:
  ParentNamer(TFile3DS& file, std::vector<NodeRecord> records) : file_(file), records_(std::move(records)) {
    // try_emplace keeps the first record of a duplicate id; the pointers stay valid because
    // records_ is const and never resized.
    for (const NodeRecord& record : records_) byId_.try_emplace(record.id, &record);
  }

  void Name(TChunkNode3DS& node) {
    TChunkNode3DS* header = SearchSubtree(&node, kNodeHeader);
    if (!header || !SearchSubtree(&node, kNodeId)) return;
    const NodeRecord* record = Find(NodeId(file_, node));
    if (!record || record->parentId == -1) return;
    const NodeRecord* parent = Find(record->parentId);
    if (!parent || parent->name.empty()) return;
    // An existing parent-name chunk is kept, so a second pass adds nothing.
    if (SearchSiblings(header->children, kParentName)) return;
    TChunkNode3DS& parentName = file_.Database().AddNode(header);
    parentName.id = kParentName;
    // The chunk is built in memory under the header: parent "Box" with instance "01" gives the
    // payload "Box.01".
    parentName.position = header->position;
    parentName.payload = std::make_unique<TPayload3DS>(
        parent->instance.empty() ? parent->name : parent->name + "." + parent->instance);
  }

 private:
  const NodeRecord* Find(std::int16_t id) const {
    const auto hit = byId_.find(id);
    return hit == byId_.end() ? nullptr : hit->second;
  }

  TFile3DS& file_;
  const std::vector<NodeRecord> records_;
  std::unordered_map<std::int16_t, const NodeRecord*> byId_;  // the first record with each id
};

}  // namespace

// All records are read before any node is named, so a parent listed after its child is still
// found.
void NameKeyFramerParents(TFile3DS& file) {
  TChunkNode3DS* section = SearchSubtree(file.Database().root, kKfData);
  if (!section) return;
  ParentNamer namer(file, ReadNodeRecords(file, *section));
  for (std::uint16_t tag : kNodeTags) {
    for (TChunkNode3DS* node = SearchSubtree(section, tag); node; node = SearchSiblings(node->next, tag)) {
      namer.Name(*node);
    }
  }
}
