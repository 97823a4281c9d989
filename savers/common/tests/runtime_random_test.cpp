#include "runtime_random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct SeedCase {
  std::uint32_t seed;
  std::vector<int> first;
};

// Values worked out from the recurrence independently (big-integer arithmetic); seed 1 is the C runtime's
// well-known start, 0xFFFFFFFF checks that the multiplication wraps at 2^32.
const SeedCase kSeedCases[] = {
    {1u, {41, 18467, 6334, 26500, 19169}},
    {0u, {38, 7719, 21238, 2437, 8855}},
    {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
};

TEST(RuntimeRandom, KnownSequences) {
  for (const SeedCase& c : kSeedCases) {
    runtime::srand(c.seed);
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(runtime::rand(), c.first[i]) << "seed " << c.seed << ", draw " << i;
    }
  }
}

TEST(RuntimeRandom, ReseedingRestartsTheSequence) {
  runtime::srand(12345);
  std::vector<int> once;
  for (int i = 0; i < 100; ++i) once.push_back(runtime::rand());
  runtime::srand(12345);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(runtime::rand(), once[i]);
}

TEST(RuntimeRandom, StaysWithinRange) {
  runtime::srand(7);
  bool sawZeroHalf = false, sawTopHalf = false;
  for (int i = 0; i < 200000; ++i) {
    int v = runtime::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, runtime::RandMax);
    (v < 16384 ? sawZeroHalf : sawTopHalf) = true;
  }
  EXPECT_TRUE(sawZeroHalf && sawTopHalf);
}

// The state belongs to the process, not to a thread: a draw on another thread
// continues the sequence the main thread started.
TEST(RuntimeRandom, StateIsSharedAcrossThreads) {
  runtime::srand(1);
  EXPECT_EQ(runtime::rand(), 41);
  int onOtherThread = -1;
  std::thread([&] { onOtherThread = runtime::rand(); }).join();
  EXPECT_EQ(onOtherThread, 18467);
  EXPECT_EQ(runtime::rand(), 6334);
}

}  // namespace
