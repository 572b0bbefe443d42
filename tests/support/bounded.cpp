#include "tests/support/bounded.h"

#include <exception>
#include <memory>

#include <objbase.h>

#include "platform/base/handle.h"

namespace {
struct BoundedRun {
  std::function<void()> work;
  std::exception_ptr failure;
  unique_handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

DWORD WINAPI RunBounded(void* parameter) {
  // The thread owns the run: a run that never finishes is never freed.
  const std::shared_ptr<BoundedRun> run = *static_cast<std::shared_ptr<BoundedRun>*>(parameter);
  delete static_cast<std::shared_ptr<BoundedRun>*>(parameter);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  try {
    run->work();
  } catch (...) {
    run->failure = std::current_exception();
  }
  CoUninitialize();
  SetEvent(run->done.get());
  return 0;
}
}  // namespace

bool RunsWithin(DWORD timeoutMs, std::function<void()> work) {
  auto run = std::make_shared<BoundedRun>();
  run->work = std::move(work);
  auto* parameter = new std::shared_ptr<BoundedRun>(run);
  const HANDLE thread = CreateThread(nullptr, 0, RunBounded, parameter, 0, nullptr);
  if (!thread) {
    delete parameter;
    return false;
  }
  CloseHandle(thread);
  if (WaitForSingleObject(run->done.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  if (run->failure) std::rethrow_exception(run->failure);
  return true;
}
