#include "core/save_failure.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrune {
namespace {

struct Save {
  SavedFile saved;
  bool written;
  SaveOccasion occasion;
  bool boxShown;
  bool logged;
};

constexpr auto Tasks = SavedFile::Tasks;
constexpr auto Settings = SavedFile::Settings;
constexpr auto User = SaveOccasion::UserChange;
constexpr auto Unattended = SaveOccasion::Unattended;

// One program's saves in order, with what each must bring.
TEST(SaveFailureNotice, TellsTheUserOncePerFailureAndLogsEveryFailedSave) {
  const std::vector<Save> saves = {
      {Tasks, true, User, false, false},        // nothing to say
      {Tasks, false, Unattended, false, true},  // the tick must not wait for a box
      {Tasks, false, User, true, true},         // the user has not been told yet
      {Tasks, false, User, false, true},        // the same failure goes on: told already
      {Settings, false, User, true, true},      // the other file is another failure
      {Tasks, false, Unattended, false, true},  // a power action only logs
      {Tasks, true, Unattended, false, false},  // the failure is over
      {Tasks, false, User, true, true},         // a new failure is told again
      {Settings, false, User, false, true},    {Settings, true, User, false, false},
      {Settings, false, User, true, true},
  };
  SaveFailureNotice notice;
  for (std::size_t k = 0; k < saves.size(); ++k) {
    SCOPED_TRACE("save " + std::to_string(k));
    const Save& save = saves[k];
    const auto file = std::filesystem::path("D:") / "kestrune" / "date" / "task.tsk";
    const SaveFailureReport report = notice.Saved(save.saved, file, save.written, save.occasion);
    EXPECT_EQ(report.message.has_value(), save.boxShown);
    EXPECT_EQ(report.logLine.has_value(), save.logged);
    if (report.message) {
      EXPECT_EQ(*report.message, SaveFailedMessage(save.saved, file));
    }
  }
}

TEST(SaveFailureNotice, TheBoxAndTheLogSayWhatCouldNotBeSavedAndWhere) {
  const auto file = std::filesystem::path("/srv/程序") / "date" / "sysset.dat";
  const MessageBoxContent tasks = SaveFailedMessage(SavedFile::Tasks, file);
  EXPECT_EQ(tasks.title, "错误");
  EXPECT_EQ(tasks.icon, MessageIcon::Error);
  EXPECT_NE(tasks.text.find("计划任务保存失败！"), std::string::npos);
  EXPECT_NE(tasks.text.find("/srv/程序/date/sysset.dat"), std::string::npos);
  EXPECT_NE(SaveFailedMessage(SavedFile::Settings, file).text.find("设置保存失败！"), std::string::npos);

  SaveFailureNotice notice;
  EXPECT_EQ(notice.Saved(SavedFile::Settings, file, false, SaveOccasion::Unattended).logLine,
            "SaveFailed\tsettings\t/srv/程序/date/sysset.dat");
}

}  // namespace
}  // namespace kestrune
