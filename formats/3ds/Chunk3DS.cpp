/*
 * Builds the chunk tree in the database and searches it; nodes sit in a deque, whose appends keep
 * earlier nodes in place, so the raw links between them stay valid until Release.
 */
#include "formats/3ds/Chunk3DS.h"

TChunkNode3DS& TChunkDatabase3DS::AddNode(TChunkNode3DS* parent) {
  TChunkNode3DS& node = nodes_.emplace_back();
  node.parent = parent;
  if (parent) {
    (parent->lastChild ? parent->lastChild->next : parent->children) = &node;
    parent->lastChild = &node;
  }
  return node;
}

void TChunkDatabase3DS::Release() {
  root = nullptr;
  nodes_.clear();
  objectList.reset();
  materialList.reset();
  nodeList.reset();
  objectListStale = materialListStale = nodeListStale = true;
}

// Walks the subtree by its links instead of recursing: a file may nest chunks thousands deep.
TChunkNode3DS* SearchSubtree(TChunkNode3DS* node, std::uint16_t id) {
  TChunkNode3DS* const top = node;
  while (node) {
    if (node->id == id) return node;
    if (node->children) {
      node = node->children;
      continue;
    }
    while (node != top && !node->next) node = node->parent;
    node = node == top ? nullptr : node->next;
  }
  return nullptr;
}

TChunkNode3DS* SearchSiblings(TChunkNode3DS* node, std::uint16_t id) {
  while (node && node->id != id) node = node->next;
  return node;
}
