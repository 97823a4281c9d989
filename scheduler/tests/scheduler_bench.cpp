// Load, save and tick costs of the largest list the old reader could load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "core/condition_run.h"
#include "core/file_store.h"
#include "core/gbk_text.h"
#include "core/task_file.h"
#include "core/task_file_pieces.h"
#include "core/tick.h"
#include "replace_step_hook.h"
#include "temp_folder.h"

namespace kestrune {
namespace {

constexpr int kTasks = 32767;

TaskTable FullTable() {
  TaskTable table;
  for (int i = 0; i < kTasks; ++i) {
    if (i % 2 == 0) {
      table.AppendTask({"按时间", "2026-12-01", "2026-12-31", "23:" + std::to_string(i % 60) + ":00", "关机"});
    } else {
      table.AppendTask({"按星期", "星期一", "星期五", "22:30:" + std::to_string(i % 60), "待机"});
    }
  }
  return table;
}

void BM_GetTasks(benchmark::State& state) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  SaveTasks(file, FullTable(), 1);
  for (auto _ : state) {
    TaskTable table;
    std::int16_t flag = 0;
    GetTasks(file, table, flag);
    benchmark::DoNotOptimize(table.TaskCount());
  }
}
BENCHMARK(BM_GetTasks)->Unit(benchmark::kMillisecond);

// Includes flushing the file to the disk before it replaces the old one.
void BM_SaveTasks(benchmark::State& state) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  const TaskTable table = FullTable();
  for (auto _ : state) benchmark::DoNotOptimize(SaveTasks(file, table, 1));
}
BENCHMARK(BM_SaveTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of SaveTasks that is the program's own work: the file image, without the system calls.
void BM_SerializeTaskFile(benchmark::State& state) {
  const TaskTable table = FullTable();
  std::vector<TaskRecord> tasks;
  for (int row = 1; row <= table.TaskCount(); ++row) tasks.push_back(table.Task(row));
  for (auto _ : state) {
    GbkCodec codec;
    benchmark::DoNotOptimize(SerializeTaskFile(1, tasks, codec).data());
  }
}
BENCHMARK(BM_SerializeTaskFile)->Unit(benchmark::kMillisecond);

// The program's own work in a save: every piece of the file made from the table into the one
// reused buffer that SaveTasks hands to the system, without the system calls.
void BM_TaskFilePieces(benchmark::State& state) {
  const TaskTable table = FullTable();
  const auto taskAt = [&table](std::size_t k) -> const TaskRecord& { return table.Task(static_cast<int>(k) + 1); };
  for (auto _ : state) {
    GbkCodec codec;
    TaskFilePieces pieces(1, static_cast<std::size_t>(table.TaskCount()), taskAt, codec);
    for (std::size_t offset = 0; offset < pieces.Size(); offset += ReplaceWriteChunk) {
      benchmark::DoNotOptimize(pieces.Piece(offset, std::min(pieces.Size() - offset, ReplaceWriteChunk)));
    }
  }
}
BENCHMARK(BM_TaskFilePieces)->Unit(benchmark::kMillisecond);

// Where a save's wall time goes: the hook that runs before each system call of the
// replacement stamps the clock, so each step's time is the time up to the next step (the last
// one's up to SaveTasks' return) and the time before the first step is the file image's.
// Counters are milliseconds per save.
struct StepClock {
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kSteps = static_cast<std::size_t>(ReplaceStep::FlushFolder) + 1;
  std::array<double, kSteps> seconds{};
  double serialise = 0;
  Clock::time_point at;
  std::size_t current = kSteps;  // none yet in this save

  void Begin() {
    at = Clock::now();
    current = kSteps;
  }
  void Stamp(std::size_t next) {
    const Clock::time_point now = Clock::now();
    const double spent = std::chrono::duration<double>(now - at).count();
    (current == kSteps ? serialise : seconds[current]) += spent;
    at = now;
    current = next;
  }
};
StepClock stepClock;

StepFault StampStep(ReplaceStep step) {
  stepClock.Stamp(static_cast<std::size_t>(step));
  return StepFault::None;
}

void BM_SaveTasksSteps(benchmark::State& state) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  const TaskTable table = FullTable();
  SaveTasks(file, table, 1);  // the file exists, as it does for every save after the first
  stepClock = StepClock{};
  const testing::ScopedReplaceStepHook hook(StampStep);
  for (auto _ : state) {
    stepClock.Begin();
    benchmark::DoNotOptimize(SaveTasks(file, table, 1));
    stepClock.Stamp(StepClock::kSteps);
  }
  const auto perSave = [&state](double seconds) { return seconds * 1000.0 / static_cast<double>(state.iterations()); };
  static constexpr std::array<const char*, StepClock::kSteps> kNames = {"create_ms", "write_ms",  "flush_ms",
                                                                        "close_ms",  "rename_ms", "flush_folder_ms"};
  state.counters["image_ms"] = perSave(stepClock.serialise);
  for (std::size_t k = 0; k < StepClock::kSteps; ++k) state.counters[kNames[k]] = perSave(stepClock.seconds[k]);
}
BENCHMARK(BM_SaveTasksSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor SaveTasks' wall time is held against: the same bytes written and flushed by a plain
// write and fsync to one file, without a replacement's temporary file and rename. Like every
// save after the first, it replaces a file of that size (whose blocks O_TRUNC releases).
void BM_PlainWriteAndFsync(benchmark::State& state) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  SaveTasks(file, FullTable(), 1);
  GbkCodec codec;
  TaskTable table = FullTable();
  std::vector<TaskRecord> tasks;
  for (int row = 1; row <= table.TaskCount(); ++row) tasks.push_back(table.Task(row));
  const std::vector<std::uint8_t> bytes = SerializeTaskFile(1, tasks, codec);
  const auto plain = folder.path() / "plain.bin";
  std::filesystem::copy_file(file, plain);
  for (auto _ : state) {
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("plain write failed");
    }
    if (fd >= 0) ::close(fd);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

struct QuietEffects : SchedulerEffects {
  void SaveTasks() override {}
  void ShowWarning(int, std::string_view) override {}
  void HideWarning() override {}
  ActionEnd RunAction(std::string_view, bool) override { return ActionEnd::ReturnToCaller; }
  void StartSaver(const std::filesystem::path&) override {}
};

// Every task active and pending: each one writes its remaining time.
void BM_Tick(benchmark::State& state) {
  TaskTable table = FullTable();
  QuietEffects effects;
  TaskRuns runs;
  WarningRoll roll;
  int second = 0;
  for (auto _ : state) {
    const LocalMoment now{{2026, 12, 16}, MakeTimeOfDay(12, 0, second)};
    second = (second + 1) % 60;
    benchmark::DoNotOptimize(RunTick(table, now, 0, effects, runs, roll));
  }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

// What an armed conditional run costs between two samples of a busy machine with many
// interfaces (a desk with adapters, VPNs and virtual switches): the sample, five seconds of
// ticks and the window's status lines once a second.
void BM_ConditionSampleAndTicks(benchmark::State& state) {
  QuietEffects effects;
  WarningRoll roll;
  ConditionRun run;
  const auto interfaceCount = static_cast<std::uint64_t>(state.range(0));
  auto sampleAt = [&](std::int64_t ms) {
    ConditionSample sample;
    sample.ms = ms;
    sample.programRunning = true;
    const auto step = static_cast<std::uint64_t>(ms);
    sample.cpu = CpuTimes{step * 900, step * 1000, step * 1000};
    std::vector<InterfaceBytes> interfaces;
    for (std::uint64_t i = 0; i < interfaceCount; ++i) interfaces.push_back({i * 7919, step * 100 + i, step * 40});
    sample.interfaces = std::move(interfaces);
    return sample;
  };
  ConditionPlan plan{
      ProgramTarget{4242, "backup.exe"}, QuietRule{10, 5}, QuietRule{20, 5}, ConditionJoin::All, "关机", false};
  std::int64_t ms = 0;
  run.Arm(plan, sampleAt(ms), effects, roll);
  for (auto _ : state) {
    ms += ConditionSampleMs;
    run.Sample(sampleAt(ms));
    for (int tick = 0; tick < 10; ++tick) run.Tick(ms + tick * 500, effects, roll);
    for (int second = 0; second < 5; ++second) benchmark::DoNotOptimize(run.StatusLines(ms + second * 1000));
  }
}
BENCHMARK(BM_ConditionSampleAndTicks)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune
