// glibc gives the free top of its heap back (brk) as soon as it exceeds 128 KiB; a frame that frees
// more than that there has the next frame take it back and fault its pages in again (hundreds of
// brk calls per 100 frames of the flag when its sky was drawn in immediate mode). Setting these
// values also stops glibc from moving its mmap threshold on its own.
#include "platform/memory/FrameHeap.h"

#include <malloc.h>

void KeepHeapAcrossFrames() {
  // Far above what a frame frees, so the top is kept; what the pages hold stays resident, which
  // is what the next frame needs anyway.
  constexpr int kTrimThreshold = 256 << 20;
  // Each growth takes this much more, so the heap grows a few times at the start, then never.
  constexpr int kTopPad = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_TOP_PAD, kTopPad);
}
