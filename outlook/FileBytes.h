#pragma once
// Whole-file reads and writes on wide paths, reporting the system's reason
// so that the caller can word Outlook's message around it.
#include <string>

#include <windows.h>

namespace standin {

// ERROR_SUCCESS, or the error that stopped the read.
DWORD ReadFileContent(const std::wstring& path, std::string& content);
// Creates or replaces the file; ERROR_SUCCESS, or the error that stopped it.
DWORD WriteFileContent(const std::wstring& path, const std::string& content);

}  // namespace standin
