#include "core/file_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "replace_step_hook.h"
#include "temp_folder.h"

namespace kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The step the hook fails, and every step it saw.
ReplaceStep failingStep = ReplaceStep::CreateTemporary;
std::vector<ReplaceStep> seenSteps;

StepFault FailOneStep(ReplaceStep step) {
  seenSteps.push_back(step);
  return step == failingStep ? StepFault::Fail : StepFault::None;
}

StepFault RecordStep(ReplaceStep step) {
  seenSteps.push_back(step);
  return StepFault::None;
}

std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
  return entries;
}

TEST(FileStore, AReplacementWritesInPiecesAndFlushesFileAndFolder) {
  testing::TempFolder folder;
  const auto file = folder.path() / "task.tsk";
  const Bytes bytes(2 * ReplaceWriteChunk + 1, 7);
  seenSteps.clear();
  testing::ScopedReplaceStepHook hook(RecordStep);
  ASSERT_TRUE(ReplaceFileContents(file, bytes));
  EXPECT_EQ(ReadFileBytes(file), bytes);
  using enum ReplaceStep;
  EXPECT_EQ(seenSteps, (std::vector<ReplaceStep>{CreateTemporary, Write, Write, Write, FlushFile, CloseFile, Rename,
                                                 FlushFolder}));
}

// Each failing step as a full or broken disk would fail it. Before the rename the old file
// stays and no temporary file is left; a folder that cannot be flushed after it fails the
// save too, as the rename may not survive a power loss.
TEST(FileStore, EveryFailingStepFailsTheSave) {
  struct Case {
    ReplaceStep step;
    bool newFileInPlace;
  };
  using enum ReplaceStep;
  const Case cases[] = {{CreateTemporary, false}, {Write, false},  {FlushFile, false},
                        {CloseFile, false},       {Rename, false}, {FlushFolder, true}};
  const Bytes oldBytes{1, 2, 3};
  const Bytes newBytes(ReplaceWriteChunk + 5, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    testing::TempFolder folder;
    const auto file = folder.path() / "sysset.dat";
    ASSERT_TRUE(ReplaceFileContents(file, oldBytes));
    failingStep = c.step;
    seenSteps.clear();
    {
      testing::ScopedReplaceStepHook hook(FailOneStep);
      EXPECT_FALSE(ReplaceFileContents(file, newBytes));
    }
    EXPECT_EQ(seenSteps.back(), c.step) << "the save went on after a failed step";
    EXPECT_EQ(ReadFileBytes(file), c.newFileInPlace ? newBytes : oldBytes);
    EXPECT_EQ(Entries(folder.path()), std::vector<std::filesystem::path>{file});
  }
}

}  // namespace
}  // namespace kestrune
