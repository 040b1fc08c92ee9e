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

void* AllocateOrNull(std::size_t size) noexcept {
  if (tCounting) ++tAllocations;
  return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
  if (void* block = AllocateOrNull(size)) return block;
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

// Every unaligned form is replaced, so that all of them allocate with malloc and free with free:
// a library (llvmpipe's LLVM) may free with one form what it allocated with another, and
// AddressSanitizer reports a block from its own operator new freed with free() as a mismatch. Our
// code makes no over-aligned objects, so the aligned forms are left alone.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
