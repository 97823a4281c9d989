// The socket headers come before windows.h (through our own header), and iphlpapi's
// interface table needs them.
#include <winsock2.h>
#include <ws2ipdef.h>

#include "condition_probe.h"

#include <iphlpapi.h>
#include <netioapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <map>

#include "utf16.h"

namespace kestrune::win32 {
namespace {

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
// and low 5 give 4294967301.
std::uint64_t FileTimeValue(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The counts are totals since the system started, so a load needs the difference of two samples.
// The kernel time includes the idle time, as GetSystemTimes defines it.
std::optional<CpuTimes> ReadCpuTimes() {
  FILETIME idle, kernel, user;
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  return CpuTimes{FileTimeValue(idle), FileTimeValue(kernel), FileTimeValue(user)};
}

// No value means the table could not be read; an empty list means that no interface passed the
// filters. The system allocates the table, so it is freed here on the way out.
std::optional<std::vector<InterfaceBytes>> ReadInterfaces() {
  MIB_IF_TABLE2* table = nullptr;
  if (GetIfTable2(&table) != NO_ERROR || !table) return std::nullopt;
  std::vector<InterfaceBytes> interfaces;
  for (ULONG i = 0; i < table->NumEntries; ++i) {
    const MIB_IF_ROW2& row = table->Table[i];
    if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.OperStatus != IfOperStatusUp) continue;
    // A filter sits on top of an adapter and counts the adapter's bytes once more.
    if (row.InterfaceAndOperStatusFlags.FilterInterface) continue;
    interfaces.push_back(InterfaceBytes{row.InterfaceLuid.Value, row.InOctets, row.OutOctets});
  }
  FreeMibTable(table);
  return interfaces;
}

struct ProcessEntry {
  DWORD pid;
  std::wstring name;
};

// Calls visit for one process after another until it returns false. When no snapshot can be taken
// visit is not called, so callers see the same result as for an empty list.
template <typename Visit>
void ForEachProcess(Visit visit) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the structure's size is filled in first.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (!visit(ProcessEntry{entry.th32ProcessID, entry.szExeFile})) break;
  }
  CloseHandle(snapshot);
}

// Returns TRUE even for skipped windows, since FALSE would end the enumeration. Owned windows such
// as dialogs are passed over, and the first title found for a process stays.
BOOL CALLBACK CollectTitle(HWND window, LPARAM context) {
  auto& titles = *reinterpret_cast<std::map<DWORD, std::wstring>*>(context);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (titles.count(pid)) return TRUE;
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  // The title may have changed since its length was read, so the string is cut to what was really
  // copied.
  title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
  titles[pid] = title;
  return TRUE;
}

}  // namespace

std::int64_t SteadyMs() { return static_cast<std::int64_t>(GetTickCount64()); }

void ConditionProbe::Watch(const ConditionPlan& plan) {
  // Closes the handle of an earlier plan, which the next lines would otherwise overwrite.
  Stop();
  plan_ = plan;
  if (plan_.program && plan_.program->pid != 0) {
    process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, plan_.program->pid);
  }
}

void ConditionProbe::Stop() {
  if (process_) CloseHandle(process_);
  process_ = nullptr;
  plan_ = ConditionPlan{};
}

bool ConditionProbe::ProgramRunning() const {
  if (!plan_.program) return false;
  const ProgramTarget& target = *plan_.program;
  // A process handle becomes signalled when the process ends, so a wait of zero milliseconds that
  // times out means it still runs.
  if (target.pid != 0 && process_) return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
  // By name; or a process this user may not open (a service, another user's): then the same id
  // with the same name in the list stands for it still running.
  bool found = false;
  // With id 40 the other ids are skipped and process 40 counts if its name matches or the target
  // has none. With id 0 the first process with a matching name ends the walk.
  ForEachProcess([&](const ProcessEntry& process) {
    if (target.pid != 0 && process.pid != target.pid) return true;
    found = target.name.empty() || ProgramNameMatches(win32common::Utf8(process.name), target.name);
    return !found;
  });
  return found;
}

ConditionSample ConditionProbe::Read(std::int64_t ms) const {
  ConditionSample sample;
  sample.ms = ms;
  sample.programRunning = ProgramRunning();
  if (plan_.cpu) sample.cpu = ReadCpuTimes();
  if (plan_.net) sample.interfaces = ReadInterfaces();
  return sample;
}

std::wstring ProcessName(std::uint32_t pid) {
  std::wstring name;
  ForEachProcess([&](const ProcessEntry& process) {
    if (process.pid == pid) name = process.name;
    return name.empty();
  });
  return name;
}

std::vector<RunningProgram> RunningPrograms() {
  std::map<DWORD, std::wstring> titles;
  EnumWindows(CollectTitle, reinterpret_cast<LPARAM>(&titles));
  const DWORD self = GetCurrentProcessId();
  std::vector<RunningProgram> programs;
  ForEachProcess([&](const ProcessEntry& process) {
    if (process.pid != 0 && process.pid != self) {
      const auto title = titles.find(process.pid);
      programs.push_back(RunningProgram{process.pid, process.name, title == titles.end() ? L"" : title->second});
    }
    return true;
  });
  // By name as a user looks for one, then by id.
  std::sort(programs.begin(), programs.end(), [](const RunningProgram& a, const RunningProgram& b) {
    // Case is ignored: Notepad.exe with id 300 and notepad.exe with id 12 compare equal, so id 12
    // comes first.
    const int order = CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE);
    return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a.pid < b.pid;
  });
  return programs;
}

}  // namespace kestrune::win32
