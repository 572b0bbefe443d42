#include "host/watchdog.h"

#include <cstdio>
#include <mutex>

#include "platform/base/text.h"

namespace {
std::mutex g_lock;
std::wstring g_step = L"start";
ULONGLONG g_deadline = 0;
DWORD g_timeout = 0;

DWORD WINAPI Watch(void*) {
  for (;;) {
    Sleep(100);
    const std::lock_guard lock(g_lock);
    if (GetTickCount64() < g_deadline) continue;
    // In the transcript, where it belongs, and for whoever reads errors only.
    for (FILE* out : {stdout, stderr}) {
      std::fprintf(out, "FAILED: the step \"%s\" did not end within %lu s; the demo stops.\n",
                   WideToUtf8(g_step).c_str(), g_timeout / 1000);
      std::fflush(out);
    }
    // The stuck modal loop runs on the main thread: nothing short of ending
    // the process gets it out.
    TerminateProcess(GetCurrentProcess(), 3);
  }
}
}  // namespace

void StartWatchdog(DWORD stepTimeoutMs) {
  {
    const std::lock_guard lock(g_lock);
    g_timeout = stepTimeoutMs;
    g_deadline = GetTickCount64() + stepTimeoutMs;
  }
  CloseHandle(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr));
}

void WatchStep(const std::wstring& step) {
  const std::lock_guard lock(g_lock);
  g_step = step;
  g_deadline = GetTickCount64() + g_timeout;
}
