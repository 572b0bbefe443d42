// log_child write TAG COUNT: waits for the event "PinvarroLogGo" (when it
//   exists), then appends COUNT numbered lines to the product's log.
// log_child probe NAME: exit code 0 when the mutex NAME can be taken at
//   once, 1 when someone else holds it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "common/QzvLog.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "write") {
    if (HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, "PinvarroLogGo")) {
      WaitForSingleObject(go, 30000);
      CloseHandle(go);
    }
    const int count = std::atoi(argv[3]);
    // Lines long enough that a torn write would show, numbered so that
    // the reader can tell which are missing.
    const std::string payload(80, static_cast<char>('a' + (std::atoi(argv[2]) % 26)));
    for (int i = 0; i < count; ++i) {
      char head[64];
      std::snprintf(head, sizeof head, "W%s %05d ", argv[2], i);
      TQzvLog::WriteLogFile(head + payload + " end");
    }
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "probe") {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[2]);
    if (!mutex) return 2;
    const DWORD wait = WaitForSingleObject(mutex, 0);
    const bool taken = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (taken) ReleaseMutex(mutex);
    CloseHandle(mutex);
    return taken ? 0 : 1;
  }
  std::fprintf(stderr, "usage: log_child write TAG COUNT | probe NAME\n");
  return 3;
}
