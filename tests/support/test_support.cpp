#include "tests/support/test_support.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/base/files.h"
#include "platform/base/text.h"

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

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return names;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  unique_hfile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << "cannot create " << path << ", error " << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(bytes.size(), written);
}

namespace {
using UnixFileName = char*(CDECL*)(const wchar_t*);
// Wine's own export; null on Windows.
UnixFileName WineUnixFileName() {
  return reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
}

std::wstring UnixPath(UnixFileName unixFileName, const std::string& path) {
  char* name = unixFileName(AnsiToWide(path).c_str());
  const std::string result = name ? name : "";
  HeapFree(GetProcessHeap(), 0, name);
  return AnsiToWide(result);
}

// Wine starts Unix programs too, but does not wait for them: the command
// leaves a mark when it is done.
void RunUnix(UnixFileName unixFileName, const std::wstring& command) {
  char name[MAX_PATH] = {};
  GetTempFileNameA(".", "unx", 0, name);
  DeleteFileA(name);
  const unique_handle shell(StartProcess(L"Z:\\bin\\sh -c \"" + command + L" ; touch '" +
                                         UnixPath(unixFileName, name) + L"'\""));
  for (int waited = 0; GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES; waited += 10) {
    ASSERT_LT(waited, 30000) << "the Unix command did not end: " << WideToUtf8(command);
    Sleep(10);
  }
  DeleteFileA(name);
}
}  // namespace

void MakeSymbolicLink(const std::string& link, const std::string& target) {
  if (const UnixFileName unixFileName = WineUnixFileName()) {
    RunUnix(unixFileName,
            L"ln -sfn '" + UnixPath(unixFileName, target) + L"' '" + UnixPath(unixFileName, link) + L"'");
    return;
  }
  ASSERT_TRUE(CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
      << "cannot link " << link << ", error " << GetLastError();
}

void RemoveSymbolicLink(const std::string& link) {
  if (const UnixFileName unixFileName = WineUnixFileName()) {
    RunUnix(unixFileName, L"rm -f '" + UnixPath(unixFileName, link) + L"'");
    return;
  }
  DeleteFileA(link.c_str());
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
