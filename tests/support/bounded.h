#pragma once
// Runs work that reads outside input with a time bound, so that a hang fails
// its test case instead of holding the whole run.
#include <functional>

#include <windows.h>

// Runs the work on a thread of its own (COM initialised apartment-threaded,
// as on Outlook's thread) and waits for it at most timeoutMs. False when it
// has not finished: the thread is left to spin, owning the work and
// everything it captured, so the work must capture by value or reach only
// state that outlives the test program. What the work raises is raised
// again here.
bool RunsWithin(DWORD timeoutMs, std::function<void()> work);

// The bound for one case of a table: far above any sound run.
constexpr DWORD kCaseTimeoutMs = 10000;
