#pragma once
// Ends the demo when a step does not end in time: a window that nobody
// answers and that does not close holds its modal loop for ever.
#include <string>

#include <windows.h>

// Starts watching; every step gets `stepTimeoutMs` from its start.
void StartWatchdog(DWORD stepTimeoutMs);
// A new step begins: its clock starts now.
void WatchStep(const std::wstring& step);
