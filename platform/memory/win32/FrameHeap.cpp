// The C runtime's malloc lies on a Windows heap, which offers no run-time setting for when free
// memory goes back to the system: small blocks come from the low-fragmentation heap, whose buckets
// are kept; free ranges are decommitted only above the thresholds of the program file's load
// configuration; blocks above about 1 MiB are separate VirtualAlloc ranges, released when freed.
// What a frame costs there depends on the system's GL driver, not on Mesa, so the heap is left
// as the system sets it.
#include "platform/memory/FrameHeap.h"

void KeepHeapAcrossFrames() {}
