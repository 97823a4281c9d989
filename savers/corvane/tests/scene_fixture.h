#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/flock_scene.h"

namespace corvane::testing {

// A scene initialised from a fixed calendar second at elapsed time 0.
std::unique_ptr<FlockScene> makeScene(std::int64_t calendarSeconds = 1234567);

// The first seed from which `draws` (which makes its own random draws) returns true.
// The generator is left seeded with it, so the next draws repeat those of `draws`.
std::uint32_t seedWhere(const std::function<bool()>& draws);

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace corvane::testing
