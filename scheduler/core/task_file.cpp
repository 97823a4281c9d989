#include "scheduler/core/task_file.h"

#include <algorithm>

#include "scheduler/core/file_store.h"
#include "scheduler/core/gbk_text.h"
#include "scheduler/core/record_bytes.h"

namespace kestrune {
namespace {

constexpr std::size_t kFirstTaskRecord = 2;

TaskRecord ReadTask(std::span<const std::uint8_t> file, std::size_t recordIndex, GbkCodec& codec) {
  RecordReader reader(file, recordIndex);
  TaskRecord task;
  for (std::string* field : {&task.Mode, &task.From, &task.To, &task.At, &task.Action}) {
    const auto text = reader.Text();
    if (!text) break;
    *field = codec.ToUtf8(*text);
  }
  return task;
}

}  // namespace

std::filesystem::path TaskFilePath(const std::filesystem::path& programFolder) {
  return programFolder / "date" / "task.tsk";
}

TaskFileContents ParseTaskFile(std::span<const std::uint8_t> file, GbkCodec& codec) {
  TaskFileContents contents;
  if (const auto flag = RecordReader(file, 0).Int16(); flag && (*flag == 0 || *flag == 1)) {
    contents.forceFlag = *flag;
  }
  const std::int32_t count = RecordReader(file, 1).Int32().value_or(0);
  if (count <= 0) return contents;
  const std::size_t present = RecordsPresent(file) > kFirstTaskRecord ? RecordsPresent(file) - kFirstTaskRecord : 0;
  const std::size_t rows =
      std::min(static_cast<std::size_t>(count), std::max(present, static_cast<std::size_t>(MaxPaddedTaskCount)));
  contents.tasks.reserve(rows);
  for (std::size_t k = 0; k < rows; ++k) contents.tasks.push_back(ReadTask(file, kFirstTaskRecord + k, codec));
  return contents;
}

std::vector<std::uint8_t> SerializeTaskFile(std::int16_t forceFlag, std::span<const TaskRecord> tasks,
                                            GbkCodec& codec) {
  std::vector<std::uint8_t> file;
  file.reserve((tasks.size() + kFirstTaskRecord) * RecordSize);
  RecordWriter flag;
  flag.Int16(forceFlag);
  flag.AppendTo(file);
  RecordWriter count;
  count.Int32(static_cast<std::int32_t>(tasks.size()));
  count.AppendTo(file);
  for (const TaskRecord& task : tasks) {
    RecordWriter record;
    for (const std::string* field : {&task.Mode, &task.From, &task.To, &task.At, &task.Action}) {
      record.Text(codec.ToGbk(*field));
    }
    record.AppendTo(file);
  }
  return file;
}

void GetTasks(const std::filesystem::path& taskFile, TaskTable& table, std::int16_t& forceFlag) {
  const auto bytes = ReadFileBytes(taskFile);
  if (!bytes) return;
  GbkCodec codec;
  TaskFileContents contents = ParseTaskFile(*bytes, codec);
  if (contents.forceFlag) forceFlag = *contents.forceFlag;
  for (TaskRecord& task : contents.tasks) table.AppendTask(std::move(task));
}

bool SaveTasks(const std::filesystem::path& taskFile, const TaskTable& table, std::int16_t forceFlag) {
  if (table.TaskCount() == 0) return RemoveFileIfExists(taskFile);
  GbkCodec codec;
  const std::vector<TaskRecord> tasks = table.Tasks();
  return ReplaceFileContents(taskFile, SerializeTaskFile(forceFlag, tasks, codec));
}

}  // namespace kestrune
