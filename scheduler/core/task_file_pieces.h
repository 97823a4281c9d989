#pragma once
// The task file's bytes made a piece at a time, as a save writes them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_store.h"
#include "gbk_text.h"
#include "record_bytes.h"
#include "task_record.h"

namespace kestrune {

inline constexpr std::size_t TaskFileFirstTaskRecord = 2;  // after the force flag and the count

static_assert(ReplaceWriteChunk % RecordSize == 0, "a written piece holds whole records");

// The file's bytes a piece at a time, each record written in its place in one buffer that is
// reused for every piece: the buffer stays in the processor's cache while the records are
// written into it and while the system copies it out. taskAt(k) is the k-th task, from 0.
template <typename TaskAt>
class TaskFilePieces {
 public:
  TaskFilePieces(std::int16_t forceFlag, std::size_t count, TaskAt taskAt, GbkCodec& codec)
      : forceFlag_(forceFlag), count_(count), taskAt_(taskAt), codec_(codec) {}

  std::size_t Size() const { return (count_ + TaskFileFirstTaskRecord) * RecordSize; }

  // offset and length are whole records, length at most ReplaceWriteChunk.
  const std::uint8_t* Piece(std::size_t offset, std::size_t length) {
    std::uint8_t* record = buffer_.data();
    // One wide fill for the piece: a fill per record became a slow string instruction each.
    std::memset(record, 0, length);
    const std::size_t first = offset / RecordSize;
    for (std::size_t index = first; index < first + length / RecordSize; ++index, record += RecordSize) {
      if (index == 0) {
        RecordWriter(record).Int16(forceFlag_);
      } else if (index == 1) {
        RecordWriter(record).Int32(static_cast<std::int32_t>(count_));
      } else {
        const TaskRecord& task = taskAt_(index - TaskFileFirstTaskRecord);
        RecordWriter writer(record);
        for (const std::string* field : {&task.Mode, &task.From, &task.To, &task.At, &task.Action}) {
          writer.Text(codec_.GbkView(*field));
        }
      }
    }
    return buffer_.data();
  }

 private:
  std::int16_t forceFlag_;
  std::size_t count_;
  TaskAt taskAt_;
  GbkCodec& codec_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(ReplaceWriteChunk);
};

}  // namespace kestrune
