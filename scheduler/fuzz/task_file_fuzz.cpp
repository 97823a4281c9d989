// Damaged task files: reading must never crash, and whatever is read must save and
// read back as the same number of tasks. The tick's evaluation is run over every
// task read, since a damaged file is where unreadable dates come from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/gbk_text.h"
#include "core/task_file.h"
#include "core/tick.h"

namespace {

// A count far beyond the records present only adds empty tasks (up to the 32767 the
// unit tests check); keeping it within a few records of the file makes each run
// thousands of times faster, so the fuzzer spends its time on the records themselves.
std::vector<std::uint8_t> WithModestCount(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  // A count record cut short reads as zero-padded; padding it here changes nothing else.
  if (file.size() > 128 && file.size() < 132) file.resize(132, 0);
  if (file.size() >= 132) {
    const std::uint32_t count =
        file[128] | file[129] << 8 | file[130] << 16 | static_cast<std::uint32_t>(file[131]) << 24;
    const std::uint32_t present = static_cast<std::uint32_t>((file.size() + 127) / 128);
    if (static_cast<std::int32_t>(count) > 0 && count > present + 64) {
      const std::uint32_t modest = present + count % 64;
      for (int i = 0; i < 4; ++i)
        file[128 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(modest >> (8 * i));
    }
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrune::GbkCodec codec;
  const std::vector<std::uint8_t> bytes = WithModestCount(data, size);
  const std::span<const std::uint8_t> file(bytes);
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
