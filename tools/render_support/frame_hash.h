#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace render_tools {

// A running 64-bit digest of every byte fed to it, fast enough to take in each frame of a
// long run: the identical-output checks compare it with the digest of a known-good run.
// It detects changes; it is no cryptographic hash.
class RunningHash {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + at, 8);
      mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + at, size - at);
    mix(tail ^ (static_cast<std::uint64_t>(size - at) << 56));
  }

  template <typename Value>
  void addValue(const Value& value) {
    add(&value, sizeof value);
  }

  std::uint64_t value() const { return state_; }

 private:
  void mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 32;
  }

  std::uint64_t state_ = 0xCBF29CE484222325ull;
};

}  // namespace render_tools
