#include "task_file.h"

#include <algorithm>

#include "file_store.h"
#include "gbk_text.h"
#include "record_bytes.h"
#include "task_file_pieces.h"

namespace kestrune {
namespace {

// Fills the fields, which are empty, in place: a long list is read straight into the table's rows.
void ReadTask(std::span<const std::uint8_t> file, std::size_t recordIndex, GbkCodec& codec, TaskRecord& task) {
  RecordReader reader(file, recordIndex);
  for (std::string* field : {&task.Mode, &task.From, &task.To, &task.At, &task.Action}) {
    const auto text = reader.Text();
    if (!text) break;
    field->append(codec.Utf8View(*text));  // to an empty field: no overlap to allow for
  }
}

// Only a value the check box takes.
std::optional<std::int16_t> StoredFlag(std::span<const std::uint8_t> file) {
  if (const auto flag = RecordReader(file, 0).Int16(); flag && (*flag == 0 || *flag == 1)) return *flag;
  return std::nullopt;
}

// taskCount(rows) once, then readTask(record index) for each row.
template <typename TaskCount, typename ReadRow>
std::optional<std::int16_t> ParseTasks(std::span<const std::uint8_t> file, TaskCount taskCount, ReadRow readRow) {
  const std::optional<std::int16_t> forceFlag = StoredFlag(file);
  const std::int32_t count = RecordReader(file, 1).Int32().value_or(0);
  if (count <= 0) return forceFlag;
  const std::size_t present =
      RecordsPresent(file) > TaskFileFirstTaskRecord ? RecordsPresent(file) - TaskFileFirstTaskRecord : 0;
  const std::size_t rows =
      std::min(static_cast<std::size_t>(count), std::max(present, static_cast<std::size_t>(MaxPaddedTaskCount)));
  taskCount(rows);
  for (std::size_t k = 0; k < rows; ++k) readRow(TaskFileFirstTaskRecord + k);
  return forceFlag;
}

}  // namespace

std::filesystem::path TaskFilePath(const std::filesystem::path& programFolder) {
  return programFolder / "date" / "task.tsk";
}

std::optional<std::int16_t> ParseTaskFile(std::span<const std::uint8_t> file, GbkCodec& codec,
                                          const std::function<void(std::size_t taskCount)>& taskCount,
                                          const std::function<void(TaskRecord&& task)>& addTask) {
  return ParseTasks(file, taskCount, [&](std::size_t record) {
    TaskRecord task;
    ReadTask(file, record, codec, task);
    addTask(std::move(task));
  });
}

TaskFileContents ParseTaskFile(std::span<const std::uint8_t> file, GbkCodec& codec) {
  TaskFileContents contents;
  contents.forceFlag = ParseTaskFile(
      file, codec, [&contents](std::size_t count) { contents.tasks.reserve(count); },
      [&contents](TaskRecord&& task) { contents.tasks.push_back(std::move(task)); });
  return contents;
}

// Made by the same pieces a save writes, so the bytes tested here are the bytes saved.
std::vector<std::uint8_t> SerializeTaskFile(std::int16_t forceFlag, std::span<const TaskRecord> tasks,
                                            GbkCodec& codec) {
  TaskFilePieces pieces(
      forceFlag, tasks.size(), [tasks](std::size_t k) -> const TaskRecord& { return tasks[k]; }, codec);
  std::vector<std::uint8_t> file;
  file.reserve(pieces.Size());
  for (std::size_t offset = 0; offset < pieces.Size(); offset += ReplaceWriteChunk) {
    const std::size_t length = std::min(pieces.Size() - offset, ReplaceWriteChunk);
    const std::uint8_t* piece = pieces.Piece(offset, length);
    file.insert(file.end(), piece, piece + length);
  }
  return file;
}

namespace {

void LoadWholeFile(std::span<const std::uint8_t> file, TaskTable& table, std::int16_t& forceFlag) {
  GbkCodec codec;
  const auto flag = ParseTasks(
      file, [&table](std::size_t count) { table.Reserve(count); },
      [&](std::size_t record) {
        table.AppendTaskFilled([&](TaskRecord& task) { ReadTask(file, record, codec, task); });
      });
  if (flag) forceFlag = *flag;
}

}  // namespace

// The file is read in pieces of whole records through one small buffer, and each piece's tasks
// go into the table before the next is read. The rows come out as the whole file read at once
// gives them; only a count above the old maximum, which the number of records present caps,
// needs the whole file first.
void GetTasks(const std::filesystem::path& taskFile, TaskTable& table, std::int16_t& forceFlag) {
  static_assert(ReplaceWriteChunk % RecordSize == 0);
  constexpr std::size_t kPiece = ReplaceWriteChunk;
  constexpr std::size_t kRecordsPerPiece = kPiece / RecordSize;
  FilePieceReader reader(taskFile);
  if (!reader.Opened()) return;
  auto piece = reader.Next(kPiece);
  if (!piece) return;
  const std::int32_t count = RecordReader(*piece, 1).Int32().value_or(0);
  if (count > MaxPaddedTaskCount) {
    if (const auto file = ReadFileBytes(taskFile)) LoadWholeFile(*file, table, forceFlag);
    return;
  }
  const auto flag = StoredFlag(*piece);  // the first piece holds the first records whole
  if (count > 0) {
    GbkCodec codec;
    const int before = table.TaskCount();
    table.Reserve(static_cast<std::size_t>(count));
    std::size_t pieceStart = 0;  // the record index the piece starts with
    for (std::size_t record = TaskFileFirstTaskRecord;
         record < TaskFileFirstTaskRecord + static_cast<std::size_t>(count); ++record) {
      if (record - pieceStart == kRecordsPerPiece) {
        piece = reader.Next(kPiece);
        pieceStart = record;
        if (!piece) {  // as if the file could not be read at all: the table stays as it was
          while (table.TaskCount() > before) table.RemoveRow(table.TaskCount());
          return;
        }
      }
      table.AppendTaskFilled([&](TaskRecord& task) { ReadTask(*piece, record - pieceStart, codec, task); });
    }
  }
  if (flag) forceFlag = *flag;
}

bool SaveTasks(const std::filesystem::path& taskFile, const TaskTable& table, std::int16_t forceFlag) {
  if (table.TaskCount() == 0) return RemoveFileIfExists(taskFile);
  GbkCodec codec;
  const auto taskAt = [&table](std::size_t k) -> const TaskRecord& { return table.Task(static_cast<int>(k) + 1); };
  TaskFilePieces pieces(forceFlag, static_cast<std::size_t>(table.TaskCount()), taskAt, codec);
  return ReplaceFileContents(taskFile, pieces.Size(), [&pieces](std::size_t offset, std::size_t length) {
    return pieces.Piece(offset, length);
  });
}

}  // namespace kestrune
