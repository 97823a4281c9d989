#include "pixel_allocator.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace savers::detail {
namespace {

#if defined(__linux__)
// A large page on x86-64 and the smallest canvas worth one.
constexpr std::size_t LargePage = std::size_t{2} << 20;

bool InLargePages(std::size_t bytes) { return bytes >= LargePage; }
#endif

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
#if defined(__linux__)
  if (InLargePages(bytes)) {
    // Whole large pages, aligned to one, marked before the first touch so that the
    // canvas's first fill already faults them in large. Without the mark (the system may
    // refuse it) the memory is ordinary memory.
    const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
    if (rounded < bytes) throw std::bad_alloc();
    void* memory = std::aligned_alloc(LargePage, rounded);
    if (!memory) throw std::bad_alloc();
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
  }
#endif
  return ::operator new(bytes);
}

void FreePixelMemory(void* memory, std::size_t bytes) noexcept {
#if defined(__linux__)
  if (InLargePages(bytes)) {
    std::free(memory);
    return;
  }
#endif
  static_cast<void>(bytes);  // only the large-page test above needs it
  ::operator delete(memory);
}

}  // namespace savers::detail
