#pragma once
// Where a memory canvas keeps its pixels. The savers' drawing scatters single-pixel stores
// over the whole frame, so a screen-sized canvas on small pages needs a page-table walk for
// many of them; where the system offers large pages for ordinary memory (Linux's transparent
// huge pages), a large canvas asks for them. Elsewhere this is the ordinary allocation.
#include <cstddef>
#include <limits>
#include <new>

namespace savers {
namespace detail {
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory, std::size_t bytes) noexcept;
}  // namespace detail

template <typename T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::AllocatePixelMemory(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept { detail::FreePixelMemory(memory, count * sizeof(T)); }

  template <typename U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace savers
