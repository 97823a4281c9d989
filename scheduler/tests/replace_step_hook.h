#pragma once
// Installs a replace-step hook for one test and takes it out again.
#include "core/file_store.h"

namespace kestrune::testing {

class ScopedReplaceStepHook {
 public:
  explicit ScopedReplaceStepHook(ReplaceStepHook hook) { SetReplaceStepHook(hook); }
  ~ScopedReplaceStepHook() { SetReplaceStepHook(nullptr); }
  ScopedReplaceStepHook(const ScopedReplaceStepHook&) = delete;
  ScopedReplaceStepHook& operator=(const ScopedReplaceStepHook&) = delete;
};

}  // namespace kestrune::testing
