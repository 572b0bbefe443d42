#pragma once
// The installation as the add-in's installer does it: the DLL registered
// with the system's regsvr32, and what that wrote to the registry shown.
#include <optional>
#include <string>

#include <windows.h>

// Registers the DLL and shows its registration; gives the add-in's class,
// nothing when the registration failed (the failure is reported).
std::optional<CLSID> RegisterAddIn(const std::wstring& dll);
