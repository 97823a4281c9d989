// Any command line reads as options, help or an error, and never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hack_options.h"

// Cuts the fuzzer's bytes at each NUL into arguments and hands them to ParseHackOptions, the last
// one doubling as the saver window when there are several, and drops the result, since what counts
// is getting through without a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  std::size_t start = 0;
  // Runs one step past the end so the last piece needs no closing NUL.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  std::int32_t a = 5;
  std::int32_t b = 1;
  const savers::x11::IntegerSetting settings[] = {{"stars", "", 0, 10000, &a}, {"logo", "", 0, 1, &b, true}};
  savers::x11::HackOptions options;
  const std::optional<std::string_view> saverWindow =
      args.size() > 1 ? std::optional<std::string_view>(args.back()) : std::nullopt;
  savers::x11::ParseHackOptions(args, settings, savers::x11::DelayRule{1000}, saverWindow, options);
  return 0;
}
