/*
 * Pins the task file's format byte by byte and checks that loading and saving agree with it, also
 * for damaged files and for lists longer than one read or write piece. The file is a run of
 * 128-byte records: the flag, the task count, then one record for each task. The pure serialiser
 * and parser are tested in memory first; the tests of SaveTasks and GetTasks then use a real
 * folder and take those two, or records built from them, as the reference.
 */
#include "core/task_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/file_store.h"
#include "core/gbk_text.h"
#include "core/record_bytes.h"
#include "test_support.h"

namespace kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

const TaskRecord kWeekdayTask{"按星期", "星期一", "星期五", "22:30:00", "关机"};
// Month, day and time parts are partly written without leading zeros, so a reader or writer that
// tidied the text would fail the byte comparisons.
const TaskRecord kDateTask{"按时间", "2010-05-06", "2010-5-8", "8:5:0", "待机"};
const TaskRecord kRestartTask{"按星期", "星期日", "星期三", "7:00:00", "重启"};

Bytes Serialize(std::int16_t flag, const std::vector<TaskRecord>& tasks) {
  GbkCodec codec;
  return SerializeTaskFile(flag, tasks, codec);
}

TaskFileContents Parse(const Bytes& bytes) {
  GbkCodec codec;
  return ParseTaskFile(bytes, codec);
}

// Zero padding matters to the meaning: a text length of zero reads as an empty text, so the fields
// left out come back empty.
Bytes Record(std::initializer_list<std::uint8_t> start) {
  Bytes record(start);
  record.resize(RecordSize, 0);
  return record;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each text is a 16-bit length, low byte first, followed by its GBK bytes. The length counts bytes
// and not characters: three Chinese characters give 06 00, and the eight digits and colons of the
// time give 08 00.
TEST(TaskFile, StoresTheExampleRecordByteForByte) {
  const Bytes file = Serialize(1, {kWeekdayTask});
  ASSERT_EQ(file.size(), 3 * RecordSize);
  const Bytes expected = Concat({
      Record({0x01, 0x00}),
      Record({0x01, 0x00, 0x00, 0x00}),
      Record({0x06, 0x00, 0xb0, 0xb4, 0xd0, 0xc7, 0xc6, 0xda, 0x06, 0x00, 0xd0, 0xc7, 0xc6, 0xda,
              0xd2, 0xbb, 0x06, 0x00, 0xd0, 0xc7, 0xc6, 0xda, 0xce, 0xe5, 0x08, 0x00, 0x32, 0x32,
              0x3a, 0x33, 0x30, 0x3a, 0x30, 0x30, 0x04, 0x00, 0xb9, 0xd8, 0xbb, 0xfa}),
  });
  EXPECT_EQ(file, expected);
}

TEST(TaskFile, ThreeTasksMakeFiveRecordsWithTheCountInRecordTwo) {
  const Bytes file = Serialize(0, {kWeekdayTask, kDateTask, kRestartTask});
  ASSERT_EQ(file.size(), 5 * RecordSize);
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 132), (Bytes{3, 0, 0, 0}));
}

TEST(TaskFile, LoadThenSaveGivesTheSameBytes) {
  const Bytes file = Serialize(1, {kWeekdayTask, kDateTask, kRestartTask});
  const TaskFileContents contents = Parse(file);
  // The flag is optional, so this check has to stop the test before the value is taken out of it
  // below.
  ASSERT_EQ(contents.forceFlag, 1);
  EXPECT_EQ(contents.tasks, (std::vector<TaskRecord>{kWeekdayTask, kDateTask, kRestartTask}));
  EXPECT_EQ(Serialize(*contents.forceFlag, contents.tasks), file);
}

// The writer always stored 32 bits, so a list beyond the old 16-bit reading limit
// comes back whole.
TEST(TaskFile, ReadsAllThirtyTwoBitsOfTheCount) {
  // 40000 does not fit a signed 16-bit number, where it would turn into -25536 and read as no
  // tasks.
  const std::vector<TaskRecord> tasks(40000, kDateTask);
  const TaskFileContents contents = Parse(Serialize(0, tasks));
  EXPECT_EQ(contents.tasks.size(), 40000u);
}

// Missing bytes read as zero, so a lone flag byte still gives 1 and a count beyond the records
// gives empty tasks. A text cut off by the end of the file keeps its claimed length, filled with
// zero bytes, while one that claims more than its record holds reads as empty, and the next record
// is still found at its own place. A flag other than 0 or 1 gives no value but does not stop the
// tasks from loading.
TEST(TaskFile, DamagedFilesKeepWhatCanBeRead) {
  const Bytes flag1 = Record({1, 0});
  const Bytes weekday = Serialize(0, {kWeekdayTask});
  // Skips the flag and count records, leaving the one task record for the cases to combine.
  const Bytes weekdayRecord(weekday.begin() + 256, weekday.end());
  const TaskRecord empty{};
  const TaskRecord onlyMode{"按星期", "", "", "", ""};
  const struct {
    const char* name;
    Bytes file;
    std::optional<std::int16_t> flag;
    std::vector<TaskRecord> tasks;
  } cases[] = {
      {"empty file", {}, 0, {}},
      {"one byte", {1}, 1, {}},
      {"count 0", Concat({flag1, Record({0, 0, 0, 0}), weekdayRecord}), 1, {}},
      {"count negative", Concat({flag1, Record({0xff, 0xff, 0xff, 0xff}), weekdayRecord}), 1, {}},
      {"flag the box does not take",
       Concat({Record({5, 0}), Record({1}), weekdayRecord}),
       std::nullopt,
       {kWeekdayTask}},
      {"count larger than the records", Concat({flag1, Record({3}), weekdayRecord}), 1, {kWeekdayTask, empty, empty}},
      {"record cut short",
       Concat({flag1, Record({1}), Bytes(weekdayRecord.begin(), weekdayRecord.begin() + 8)}),
       1,
       {onlyMode}},
      {"text runs past the file",
       Concat({flag1, Record({1}), Bytes{2, 0, '7'}}),
       1,
       {TaskRecord{std::string("7\0", 2), "", "", "", ""}}},
      {"text runs past its record",
       Concat(
           {flag1, Record({2}), Record({0x06, 0x00, 0xb0, 0xb4, 0xd0, 0xc7, 0xc6, 0xda, 0x7f, 0x00}), weekdayRecord}),
       1,
       {onlyMode, kWeekdayTask}},
      {"bytes that are not GBK",
       Concat({flag1, Record({1}), Record({2, 0, 0xff, 'x', 1, 0, 0x81})}),
       1,
       {TaskRecord{"\xEF\xBF\xBDx", "\xEF\xBF\xBD", "", "", ""}}},
  };
  for (const auto& c : cases) {
    const TaskFileContents contents = Parse(c.file);
    EXPECT_EQ(contents.forceFlag, c.flag) << c.name;
    EXPECT_EQ(contents.tasks, c.tasks) << c.name;
  }
}

// A hand-edited record whose first text takes all its room leaves none for the others;
// saving it again must neither spill past the record nor garble it.
TEST(TaskFile, ARecordFilledByItsFirstTextSavesBackUnchanged) {
  // 126 is the record's 128 bytes less the two of the length, so not even a zero length for the
  // second text fits.
  Bytes full = Record({126, 0});
  std::fill(full.begin() + 2, full.end(), 'x');
  const Bytes file = Concat({Record({1, 0}), Record({1}), full});
  const TaskFileContents contents = Parse(file);
  ASSERT_EQ(contents.tasks.size(), 1u);
  EXPECT_EQ(contents.tasks[0], (TaskRecord{std::string(126, 'x'), "", "", "", ""}));
  EXPECT_EQ(Serialize(1, contents.tasks), file);
}

// A long list is made and written a piece at a time: every record, those on either side of a
// piece's end included, holds what a one-task file holds for its task.
TEST(TaskFile, ALongListSavesEachRecordAsAOneTaskFileHoldsIt) {
  // The texts with their lengths need more than 128 bytes, so the mix includes a record the writer
  // has to shorten; the empty task covers the other extreme.
  const TaskRecord longText{"按星期", std::string(60, 'y'), "星期五星期五星期五星期五星期五星期五星期五星期五星期五",
                            "1:2:3", "注销"};
  const std::vector<TaskRecord> kinds{kWeekdayTask, kDateTask, kRestartTask, longText, TaskRecord{}};
  std::vector<Bytes> records;
  for (const TaskRecord& task : kinds) {
    const Bytes alone = Serialize(0, {task});
    records.emplace_back(alone.begin() + 2 * RecordSize, alone.end());
  }
  TaskTable table;
  Bytes expected = Concat({Record({1, 0}), Record({0xdc, 0x05})});  // 1500 tasks
  for (int k = 0; k < 1500; ++k) {
    // The step of 7 visits the kinds in the order 0, 2, 4, 1, 3 and repeats, so neighbouring
    // records always differ and a shifted or repeated one shows.
    const std::size_t kind = static_cast<std::size_t>(k * 7 % 5);
    table.AppendTask(kinds[kind]);
    expected.insert(expected.end(), records[kind].begin(), records[kind].end());
  }
  // Guards the test itself: with a larger piece size the list might fit in one or two pieces and
  // no longer test what it is for.
  ASSERT_GT(expected.size(), 2 * ReplaceWriteChunk);
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  ASSERT_TRUE(SaveTasks(file, table, 1));
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST(TaskFile, ADamagedCountPadsOnlyUpToTheOldMaximum) {
  // The count bytes, low byte first, make 2147483647. Padding to that many empty tasks would
  // exhaust memory, hence the limit.
  const Bytes file = Concat({Record({1, 0}), Record({0xff, 0xff, 0xff, 0x7f})});
  EXPECT_EQ(Parse(file).tasks.size(), static_cast<std::size_t>(MaxPaddedTaskCount));
}

TEST(TaskFile, AnEmptyListLeavesNoFile) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  TaskTable table;
  table.AppendTask(kWeekdayTask);
  ASSERT_TRUE(SaveTasks(file, table, 1));
  ASSERT_TRUE(std::filesystem::exists(file));
  // Tasks are numbered from row 1, so this removes the only one.
  table.RemoveRow(1);
  EXPECT_TRUE(SaveTasks(file, table, 1));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(SaveTasks(file, table, 1)) << "deleting a missing file is no error";

  TaskTable loaded;
  std::int16_t flag = 0;
  GetTasks(file, loaded, flag);
  EXPECT_EQ(loaded.TaskCount(), 0);
  EXPECT_EQ(flag, 0);
}

TEST(TaskFile, SaveCreatesTheMissingFolderAndLeavesNoTemporaryFile) {
  testing::TempFolder folder;
  const auto file = TaskFilePath(folder.path());
  TaskTable table;
  table.AppendTask(kWeekdayTask);
  table.AppendTask(kDateTask);
  // The remaining time shown in the table is not part of the file: the bytes below match a list
  // without it, and the column is empty after loading.
  table.SetCell(1, StatusColumn, "0时1分0秒");
  ASSERT_TRUE(SaveTasks(file, table, 1));
  EXPECT_EQ(ReadFileBytes(file), Serialize(1, {kWeekdayTask, kDateTask}));
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) entries.push_back(entry.path());
  EXPECT_EQ(entries, std::vector<std::filesystem::path>{file});

  // A second save replaces the first in place.
  table.RemoveRow(1);
  ASSERT_TRUE(SaveTasks(file, table, 0));
  TaskTable loaded;
  // Starts at the opposite of the stored value, so a load that left the flag alone would be
  // caught.
  std::int16_t flag = 1;
  GetTasks(file, loaded, flag);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(loaded.TaskCount(), 1);
  EXPECT_EQ(loaded.Task(1), kDateTask);
  EXPECT_EQ(loaded.Cell(1, StatusColumn), "");
}

TEST(TaskFile, ASaveThatCannotWriteReportsIt) {
  testing::TempFolder folder;
  // "date" is a file here, so the task file cannot be created inside it.
  ASSERT_TRUE(ReplaceFileContents(folder.path() / "date", Bytes{1, 2, 3}));
  TaskTable table;
  table.AppendTask(kWeekdayTask);
  EXPECT_FALSE(SaveTasks(TaskFilePath(folder.path()), table, 0));
  // The failed save must also leave what stood in its way untouched.
  EXPECT_EQ(ReadFileBytes(folder.path() / "date"), (Bytes{1, 2, 3}));
}

// Loading reads the file in pieces; whatever the file, the table and the flag come out as the
// whole file parsed at once gives them: records across a piece's end, a file cut short in a
// later piece, a count beyond the records present, a count above the old maximum.
TEST(TaskFile, LoadingInPiecesGivesWhatTheWholeFileGives) {
  const std::vector<TaskRecord> kinds{kWeekdayTask, kDateTask, kRestartTask};
  std::vector<TaskRecord> tasks;
  for (int k = 0; k < 1200; ++k) tasks.push_back(kinds[static_cast<std::size_t>(k % 3)]);
  const Bytes full = Serialize(1, tasks);
  const std::size_t piece = ReplaceWriteChunk;
  const auto cut = [&full](std::size_t size) { return Bytes(full.begin(), full.begin() + static_cast<long>(size)); };
  // Overwrites just the four count bytes at the start of the second record, low byte first, so the
  // count can disagree with the records that follow.
  const auto withCount = [](Bytes file, std::uint32_t count) {
    for (int i = 0; i < 4; ++i)
      file[RecordSize + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    return file;
  };
  // The sizes follow from the two records ahead of the tasks: a first piece of n records holds n -
  // 2 tasks, and one more record makes n - 1. That puts the end of the list exactly on the piece's
  // end in one case and just past it in the next.
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"several pieces", full},
      {"tasks end with the first piece", withCount(cut(piece), piece / RecordSize - 2)},
      {"one task past the first piece", withCount(cut(piece + RecordSize), piece / RecordSize - 1)},
      {"cut inside a record of the third piece", cut(2 * piece + 300)},
      {"cut at the end of the second piece", cut(2 * piece)},
      {"count beyond the records present", withCount(cut(piece + 5 * RecordSize), 20000)},
      {"count above the old maximum", withCount(full, 40000)},
      {"a few bytes", cut(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    const auto file = TaskFilePath(folder.path());
    ASSERT_TRUE(ReplaceFileContents(file, c.file));
    TaskTable table;
    // 7 is never a stored flag, so the value left after loading shows whether the file's flag was
    // taken over.
    std::int16_t flag = 7;
    GetTasks(file, table, flag);
    const TaskFileContents whole = Parse(c.file);
    EXPECT_EQ(flag, whole.forceFlag.value_or(7));
    ASSERT_EQ(static_cast<std::size_t>(table.TaskCount()), whole.tasks.size());
    for (int row = 1; row <= table.TaskCount(); ++row) {
      ASSERT_EQ(table.Task(row), whole.tasks[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
  }
}

TEST(TaskFile, MissingFileChangesNothing) {
  testing::TempFolder folder;
  TaskTable table;
  std::int16_t flag = 1;
  GetTasks(TaskFilePath(folder.path()), table, flag);
  // A table without tasks still counts one row, so 1 here means that nothing was added.
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace kestrune
