#pragma once
// Runs work that reads outside input with a time bound, so that a hang fails
// its test case instead of holding the whole run.
#include <functional>
#include <memory>

#include <windows.h>

// A thread of its own (COM initialised apartment-threaded, as on Outlook's
// thread) that runs one work after another in the same apartment, each with
// a time bound. For many cases that each make COM objects for other
// apartments to reach (a stand-in Outlook, which announces itself): Wine
// serves such objects from at most 63 apartments in a process, and the next
// one waits for ever.
class BoundedThread {
 public:
  BoundedThread();
  // Lets the thread end once its work is done; a thread still in a work that
  // ran out of time is left to spin.
  ~BoundedThread();
  BoundedThread(const BoundedThread&) = delete;
  BoundedThread& operator=(const BoundedThread&) = delete;

  // Runs the work on the thread and waits for it at most timeoutMs. False
  // when it has not finished: the thread is left to spin, owning the work
  // and everything it captured, so the work must capture by value or reach
  // only state that outlives the test program; every later work then fails
  // at once. What the work raises is raised again here.
  bool RunsWithin(DWORD timeoutMs, std::function<void()> work);

 private:
  struct State;
  static DWORD WINAPI Serve(void* parameter);
  std::shared_ptr<State> state_;
};

// The same on a fresh thread for one work.
bool RunsWithin(DWORD timeoutMs, std::function<void()> work);

// The bound for one case of a table: far above any sound run.
constexpr DWORD kCaseTimeoutMs = 10000;
