// Damaged run-state files: reading must never crash, and whatever reads must write and read
// back unchanged, and be taken up by the task runs without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/run_state_file.h"
#include "core/task_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::vector<kestrune::KeptRun> runs = kestrune::DecodeKeptRuns(bytes);
  if (kestrune::DecodeKeptRuns(kestrune::EncodeKeptRuns(runs)) != runs) std::abort();
  kestrune::TaskRuns taskRuns;
  taskRuns.Restore(runs, 20438);
  return 0;
}
