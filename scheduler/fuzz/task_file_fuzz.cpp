// Damaged task files: reading must never crash, and whatever is read must save and
// read back as the same number of tasks. The tick's evaluation is run over every
// task read, since a damaged file is where unreadable dates come from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "scheduler/core/gbk_text.h"
#include "scheduler/core/task_file.h"
#include "scheduler/core/tick.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrune::GbkCodec codec;
  const std::span<const std::uint8_t> file(data, size);
  const kestrune::TaskFileContents contents = kestrune::ParseTaskFile(file, codec);
  for (const kestrune::TaskRecord& task : contents.tasks) {
    for (int weekday = 1; weekday <= 7; weekday += 3) {
      kestrune::EvaluateTask({2026, 12, 16}, kestrune::MakeTimeOfDay(12, 0, 0), weekday, task);
    }
  }
  const auto saved = kestrune::SerializeTaskFile(contents.forceFlag.value_or(0), contents.tasks, codec);
  const kestrune::TaskFileContents again = kestrune::ParseTaskFile(saved, codec);
  if (again.tasks.size() != contents.tasks.size()) std::abort();
  return 0;
}
