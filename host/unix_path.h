#pragma once
// Where a Windows path lies on the Unix side when the demo runs under Wine.
#include <optional>
#include <string>

// The Unix path of the Windows path, relative to the current folder when
// it lies below it; nothing when Wine does not run the program.
std::optional<std::wstring> UnixPathOf(const std::wstring& windowsPath);
