/*
 * Checks the random helpers at both ends of the generator's range, the spread of signedRand(1),
 * the seed formula and two vector helpers. The draws come from one shared runtime generator, so a
 * test that draws seeds it first.
 */
#include "rain_random.h"
#include "runtime_random.h"
#include "vec2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rain {
namespace {

// A seed whose first rand() is `value`.
std::uint32_t SeedGiving(int value) {
  // The loop has no end of its own: it returns only once a seed gives `value`, so ask only for
  // numbers rand() can return first.
  for (std::uint32_t seed = 0;; ++seed) {
    runtime::srand(seed);
    if (runtime::rand() == value) return seed;
  }
}

TEST(RainRandom, TheHelpersAtTheGeneratorsEnds) {
  const std::uint32_t low = SeedGiving(0);
  const std::uint32_t high = SeedGiving(32767);
  const auto first = [](std::uint32_t seed, auto draw) {
    runtime::srand(seed);
    return draw();
  };
  EXPECT_EQ(first(low, [] { return scaledRand(100); }), 0);
  EXPECT_EQ(first(high, [] { return scaledRand(100); }), 100);
  EXPECT_EQ(first(low, [] { return signedRand(1); }), -1);
  EXPECT_EQ(first(high, [] { return signedRand(1); }), 1);
  EXPECT_FLOAT_EQ(first(low, [] { return spreadRand(100, -10); }), -10.0f);
  EXPECT_FLOAT_EQ(first(high, [] { return spreadRand(100, -10); }), 10.0f);
}

TEST(RainRandom, SignedRandOfOneIsMinusOneOrZeroAlike) {
  runtime::srand(99);
  int counts[3] = {};
  // Adding 1 turns the results -1, 0 and 1 into indices 0, 1 and 2.
  for (int i = 0; i < 30000; ++i) ++counts[signedRand(1) + 1];
  EXPECT_NEAR(counts[0], 15000, 600);
  EXPECT_NEAR(counts[1], 15000, 600);
  EXPECT_LE(counts[2], 5);
}

TEST(RainRandom, TheSeedIsZeroAtMinuteOrSecondZero) {
  // The seed is a product, so one zero factor clears it.
  EXPECT_EQ(SceneSeed(0, 30, 5), 0u);
  EXPECT_EQ(SceneSeed(30, 0, 5), 0u);
  EXPECT_EQ(SceneSeed(59, 59, 31), 59u * 59u * 31u);
}

TEST(RainRandom, DistanceAndRotation) {
  EXPECT_FLOAT_EQ(dist({1, 2}, {4, 6}), 5.0f);
  const Vec2 turned = rotate({1, 0}, Period / 4);  // a quarter turn: right becomes down
  EXPECT_NEAR(turned.x, 0.0f, 1e-6);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6);
}

}  // namespace
}  // namespace rain
