#include "tests/support/bounded.h"

#include <exception>

#include <objbase.h>

#include "platform/base/handle.h"

struct BoundedThread::State {
  std::function<void()> work;
  std::exception_ptr failure;
  bool stop = false;
  bool stuck = false;
  unique_handle posted{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  unique_handle done{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

DWORD WINAPI BoundedThread::Serve(void* parameter) {
  // The thread owns the state with its creator: a work that never finishes
  // is never freed.
  const std::shared_ptr<State> state = *static_cast<std::shared_ptr<State>*>(parameter);
  delete static_cast<std::shared_ptr<State>*>(parameter);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (;;) {
    WaitForSingleObject(state->posted.get(), INFINITE);
    if (state->stop) break;
    try {
      state->work();
    } catch (...) {
      state->failure = std::current_exception();
    }
    state->work = nullptr;
    SetEvent(state->done.get());
  }
  CoUninitialize();
  return 0;
}

BoundedThread::BoundedThread() : state_(std::make_shared<State>()) {
  auto* parameter = new std::shared_ptr<State>(state_);
  const HANDLE thread = CreateThread(nullptr, 0, Serve, parameter, 0, nullptr);
  if (!thread) {
    delete parameter;
    state_->stuck = true;
    return;
  }
  CloseHandle(thread);
}

BoundedThread::~BoundedThread() {
  if (state_->stuck) return;
  state_->stop = true;
  SetEvent(state_->posted.get());
}

bool BoundedThread::RunsWithin(DWORD timeoutMs, std::function<void()> work) {
  if (state_->stuck) return false;
  state_->work = std::move(work);
  state_->failure = nullptr;
  SetEvent(state_->posted.get());
  if (WaitForSingleObject(state_->done.get(), timeoutMs) != WAIT_OBJECT_0) {
    state_->stuck = true;
    return false;
  }
  if (state_->failure) std::rethrow_exception(state_->failure);
  return true;
}

bool RunsWithin(DWORD timeoutMs, std::function<void()> work) {
  BoundedThread thread;
  return thread.RunsWithin(timeoutMs, std::move(work));
}
