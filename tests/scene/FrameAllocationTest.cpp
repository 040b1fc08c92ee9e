// A frame of the full flag allocates nothing from the free store: scratch storage is kept from one
// frame to the next. This binary replaces the global operator new to count, on the drawing thread
// only. Mesa allocates with malloc, which is not counted; llvmpipe's LLVM does use operator new,
// but only to compile a shader for a state it has not seen, which the warm-up frames have all
// shown it, and its rasterising threads are not the drawing thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/scene/OffscreenFlag.h"

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

// Counts this thread's allocations from construction to Count().
class AllocationCounter {
 public:
  AllocationCounter() {
    tAllocations = 0;
    tCounting = true;
  }
  ~AllocationCounter() { tCounting = false; }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  long Count() const { return tAllocations; }
};

TEST(FrameAllocations, FramesOfTheFullFlagAllocateNothingAfterAWarmUp) {
  OffscreenFlag flag(VELMORA_MODEL_DIR, 320, 240);
  constexpr int kWarmUp = 20, kFrames = 100;
  for (int frame = 0; frame < kWarmUp; ++frame) flag.DrawFrame(frame / 60.0);
  long allocations = 0;
  {
    AllocationCounter counter;
    for (int frame = kWarmUp; frame < kWarmUp + kFrames; ++frame) flag.DrawFrame(frame / 60.0);
    allocations = counter.Count();
  }
  EXPECT_EQ(0, allocations) << "over " << kFrames << " frames";
}

}  // namespace

// libstdc++'s nothrow forms call these; our code makes no over-aligned objects, so the aligned
// forms are left alone. The deletes are replaced with them: the library's would free with free()
// too, but AddressSanitizer's own operator delete reports a block from malloc as a mismatch.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
