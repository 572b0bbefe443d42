#include "tests/support/test_support.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files.h"
#include "platform/text.h"

namespace {
// Wine shows the Unix root as drive Z:.
std::wstring FromUnixPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value) return {};
  std::wstring path = L"Z:" + Utf8ToWide(value);
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  return path;
}
}  // namespace

std::string DataFolder() { return GetLocalAppDataPath() + "\\Pinvarro"; }

void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(path.c_str());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  unique_hfile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << "cannot create " << path << ", error " << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(bytes.size(), written);
}

std::wstring DllPath() { return FromUnixPath("PINVARRO_DLL"); }

std::wstring TestProgramPath(const std::wstring& name) { return FromUnixPath("PINVARRO_TEST_BIN") + L"\\" + name; }

unique_handle StartProcess(const std::wstring& commandLine) {
  std::wstring mutableLine = commandLine;
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    ADD_FAILURE() << "cannot start " << WideToUtf8(commandLine) << ", error " << GetLastError();
    return {};
  }
  CloseHandle(info.hThread);
  return unique_handle(info.hProcess);
}

DWORD WaitExitCode(const unique_handle& process, DWORD timeoutMs) {
  if (!process) return STILL_ACTIVE;
  WaitForSingleObject(process.get(), timeoutMs);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.get(), &code);
  return code;
}
