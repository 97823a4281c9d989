#pragma once
// Control ids of the scheduler's windows. The e2e tests find controls by these numbers, so
// they are fixed: 1xx main window, 2xx add dialog, 3xx settings, 4xx warning, 5xx conditional
// runs.

namespace kestrune::win32 {

enum ControlId : int {
  // FrmMain
  IdMainTable = 100,            // MG
  IdMainCountdownButton = 101,  // Image1 (Label5 on it)
  IdMainTray = 102,             // Image2
  IdMainSettings = 103,         // Image3
  IdMainExit = 104,             // Image4
  IdMainLogOff = 105,           // Image5
  IdMainStandby = 106,          // Image6
  IdMainRestart = 107,          // Image7
  IdMainShutDown = 108,         // Image8
  IdMainAdd = 109,              // Image9
  IdMainDelete = 110,           // Image10
  IdMainDeleteAll = 111,        // Image11
  IdMainForceTasks = 120,       // Check1
  IdMainForceCountdown = 121,   // Check2
  IdMainOptionForce = 122,      // Option1
  IdMainOptionNormal = 123,     // Option2
  IdMainHours = 124,            // Text1(0)
  IdMainMinutes = 125,          // Text1(1)
  IdMainSeconds = 126,          // Text1(2)
  IdMainAction = 127,           // Combo1
  IdMainRemaining = 128,        // Label2
  IdMainClock = 129,            // Label3
  IdMainQuickAtTime = 130,      // "到点执行"
  IdMainQuickCountdown = 131,   // "倒计时"
  IdMainCondition = 112,        // "条件执行"
  IdMainConditionState = 132,   // the armed conditional run, beside the clock
  // tray menu M0
  IdMenuShow = 150,  // showmain
  IdMenuExit = 151,  // exitsys
  IdMenuCondition = 152,  // "条件执行"

  // FrmAddNew
  IdAddByDate = 200,       // Option1(0)
  IdAddByWeekday = 201,    // Option1(1)
  IdAddWeekdayFrom = 202,  // Combo2(0)
  IdAddWeekdayTo = 203,    // Combo2(1)
  IdAddDateFrom = 204,     // TxtData(0)
  IdAddDateTo = 205,       // TxtData(1)
  IdAddPickFrom = 206,     // Image3(0)
  IdAddPickTo = 207,       // Image3(1)
  IdAddCalendar = 208,     // MV
  IdAddHours = 209,        // Text1(0)
  IdAddMinutes = 210,      // Text1(1)
  IdAddSeconds = 211,      // Text1(2)
  IdAddAction = 212,       // Combo1
  IdAddAdd = 213,          // Image1
  IdAddClose = 214,        // Image2

  // Frmset
  IdSetTopMost = 300,        // Check1
  IdSetAutoStart = 301,      // Check2
  IdSetSaverOn = 302,        // Check3
  IdSetSaverName = 303,      // Combo1
  IdSetSaverMinutes = 304,   // Text1
  IdSetPreview = 305,        // Image1
  IdSetActionOn = 306,       // Check4
  IdSetActionName = 307,     // Combo2
  IdSetActionMinutes = 308,  // Text2
  IdSetCloseToTray = 309,    // Check5
  IdSetSave = 310,           // Image2
  IdSetCancel = 311,         // Image3

  // FrmWaring
  IdWarningDismiss = 400,   // Image1
  IdWarningCount = 401,     // Label1
  IdWarningAction = 402,    // Label2
  IdWarningMinutes = 403,   // the minutes "推迟" puts the run off
  IdWarningPostpone = 404,  // 推迟
  IdWarningCancel = 405,    // 取消本次

  // FrmCondition
  IdCondProgramOn = 500,     // "程序结束时"
  IdCondPrograms = 501,      // the running programs
  IdCondRefresh = 502,       // 刷新
  IdCondProgramName = 503,   // "或按名称"
  IdCondCpuOn = 504,         // "CPU 占用低于"
  IdCondCpuPercent = 505,
  IdCondCpuMinutes = 506,
  IdCondNetOn = 507,         // "网络流量低于"
  IdCondNetKilobytes = 508,
  IdCondNetMinutes = 509,
  IdCondAll = 510,           // "全部满足"
  IdCondAny = 511,           // "任一满足"
  IdCondAction = 512,
  IdCondForce = 513,         // "强制执行"
  IdCondStart = 514,         // 启动
  IdCondStop = 515,          // 停止
  IdCondClose = 516,         // 关闭
  IdCondStatus = 517,        // what the armed run waits for
};

}  // namespace kestrune::win32
