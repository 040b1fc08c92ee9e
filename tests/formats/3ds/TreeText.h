#pragma once
// The shape of a chunk tree as text, ids in hex: "4D4D(3D3D(4000(4100(4110 4120))))".
#include <cstdio>
#include <string>

#include "formats/3ds/Chunk3DS.h"

inline std::string TreeText(const TChunkNode3DS* node) {
  std::string text;
  for (; node; node = node->next) {
    char id[8];
    std::snprintf(id, sizeof id, "%04X", node->id);
    if (!text.empty()) text += ' ';
    text += id;
    if (node->children) text += "(" + TreeText(node->children) + ")";
  }
  return text;
}
