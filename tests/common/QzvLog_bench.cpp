// Cost of one WriteLogFile call (folder lookup, mutex, open, append, close,
// size check) against the floor: open for append, write the line, close.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "common/QzvLog.h"
#include "platform/base/files.h"
#include "tests/support/bench_timing.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kCalls = 1000;
constexpr int kRounds = 9;
const std::string kLine = "12.12.2026 10:00:00 - Exception in btSelectCategoryClick";

template <class F>
double MicrosPerCall(F&& call) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) call();
  const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / kCalls;
}

}  // namespace

int main() {
  RemoveTree(DataFolder());
  ForceDirectories(DataFolder());
  const std::string floorFile = DataFolder() + "\\floor.txt";
  const std::string line = kLine + "\r\n";
  std::vector<double> log, floor, ratio;
  for (int round = 0; round < kRounds; ++round) {
    log.push_back(MicrosPerCall([] { TQzvLog::WriteLogFile(kLine); }));
    floor.push_back(MicrosPerCall([&] {
      // Wine writes an append-only handle at the file's start: the end is
      // sought, as the log writer does.
      HANDLE f = CreateFileA(floorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      SetFilePointer(f, 0, nullptr, FILE_END);
      DWORD written = 0;
      WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(f);
    }));
    ratio.push_back(log.back() / floor.back());
  }
  RemoveTree(DataFolder());
  const double a = Median(log), b = Median(floor);
  // Rounds alternate, so each ratio compares two neighbours in time: the
  // machine's drift cancels out.
  const double r = Median(ratio);
  std::printf("bench: WriteLogFile: %.4f ms per call (median of %d rounds of %d calls)\n", a / 1000, kRounds, kCalls);
  std::printf("bench: floor (open for append, write, close): %.4f ms per call\n", b / 1000);
  std::printf("bench: WriteLogFile / floor ratio: %.2f (median of the rounds' ratios; target <= 2: %s)\n", r,
              r <= 2 ? "met" : "missed");
  return 0;
}
