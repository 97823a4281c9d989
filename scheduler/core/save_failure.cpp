/*
 * Decides what to log and what to tell the user after a save, and words the message box. One flag
 * per file remembers that the user has been told, until a save of that file works.
 */
#include "save_failure.h"

#include "file_store.h"

namespace kestrune {

MessageBoxContent SaveFailedMessage(SavedFile saved, const std::filesystem::path& file) {
  const std::string where = Utf8FromPath(file);
  if (saved == SavedFile::Tasks) {
    return {"计划任务保存失败！\r\n无法写入文件：" + where +
                "\r\n\r\n任务列表在本次运行中照常有效，但退出后将丢失。下次更改任务时会再次保存。",
            "错误", MessageIcon::Error};
  }
  return {"设置保存失败！\r\n无法写入文件：" + where +
              "\r\n\r\n设置在本次运行中照常有效，但退出后将丢失。下次保存设置时会再次保存。",
          "错误", MessageIcon::Error};
}

SaveFailureReport SaveFailureNotice::Saved(SavedFile saved, const std::filesystem::path& file, bool written,
                                           SaveOccasion occasion) {
  bool& told = told_[saved == SavedFile::Tasks ? 0 : 1];
  if (written) {
    told = false;
    return {};
  }
  SaveFailureReport report;
  report.logLine =
      std::string("SaveFailed\t") + (saved == SavedFile::Tasks ? "task" : "settings") + "\t" + Utf8FromPath(file);
  // An unattended failure leaves the flag unset, so the box is still owed at the user's next
  // failed change.
  if (occasion == SaveOccasion::UserChange && !told) {
    told = true;
    report.message = SaveFailedMessage(saved, file);
  }
  return report;
}

}  // namespace kestrune
