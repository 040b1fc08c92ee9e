#pragma once
// Reading a 3DS file's chunk headers into a tree, and decoding one chunk's own data on demand.
#include <cstdint>
#include <functional>
#include <memory>

#include "formats/3ds/ByteReader.h"
#include "formats/3ds/Chunk3DS.h"
#include "formats/3ds/Stream3DS.h"

// (position, total): called with (0, file size) before the root's children, then with the
// position of every chunk header read.
using TProgress3DS = std::function<void(std::int32_t, std::int32_t)>;

// Reads every chunk header under root (already read, linked into db), header by header, without
// decoding payloads. A chunk shorter than its header or reaching past its parent ends the
// parent's children there. Throws EReadError when a header lies past the end of file.
void ReadChunkTree(TStream3DS& file, TChunkDatabase3DS& db, TChunkNode3DS& root,
                   const TProgress3DS& progress);

// A reader over the chunk's own data: from just after its header to its end, cut at the end of
// file.
ByteReader ChunkOwnData(TStream3DS& file, const TChunkNode3DS& node);

// The own data of node decoded by its id, read from within the chunk's extent (cut at the end of
// file); null for chunks that carry nothing. Throws EReadError when a payload does not fit.
std::unique_ptr<TPayload3DS> DecodePayload(TStream3DS& file, const TChunkNode3DS& node);
