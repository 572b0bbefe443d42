/*
 * Answers file-system questions on ANSI paths and does small whole-file jobs. FileExists and
 * DirectoryExists share TargetAttributes, so a link is judged by what it points to. FinalPath
 * opens a path and hands the handle to FinalPathOf, which can also take a handle a caller already
 * holds. ForceDirectories calls itself on the parent before creating each level, stopping at
 * folders DirectoryExists already finds. GetLocalAppDataPath keeps its answer in a static guarded
 * by a mutex.
 */
#include "platform/base/files.h"

#include <mutex>

#include <shlobj.h>
#include <windows.h>

#include "platform/base/exception.h"
#include "platform/base/handle.h"
#include "platform/base/text.h"

namespace {
// The attributes of what the path names. The system reports a link's own,
// which exist even when its target does not: a link answers for its target.
DWORD TargetAttributes(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Only a reparse point needs a second look; a missing path or an ordinary entry returns its
  // attributes as they are.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return attributes;
  // Opening with no access rights and backup semantics follows the link and works for folders too;
  // the broad sharing lets the probe open files that others hold open.
  const unique_hfile target(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  // A link whose target is gone cannot be opened, so it reports the same as a missing path.
  if (!target || !GetFileInformationByHandle(target.get(), &information)) return INVALID_FILE_ATTRIBUTES;
  return information.dwFileAttributes;
}
}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = TargetAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = TargetAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FinalPath(const std::wstring& path) {
  const unique_hfile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file ? FinalPathOf(file.get(), path) : path;
}

std::wstring FinalPathOf(HANDLE file, const std::wstring& fallback) {
  std::wstring finalPath(MAX_PATH, L'\0');
  // A result below MAX_PATH is the length written; a larger one is the buffer size needed,
  // terminating zero included, so the second call gets a buffer of exactly that size.
  DWORD length = GetFinalPathNameByHandleW(file, finalPath.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  if (length >= MAX_PATH) {
    finalPath.resize(length);
    length = GetFinalPathNameByHandleW(file, finalPath.data(), length, FILE_NAME_NORMALIZED);
  }
  // A path that grew between the two calls still does not fit, and the caller's fallback is used.
  if (length == 0 || length >= finalPath.size()) return fallback;
  finalPath.resize(length);
  // "\\?\UNC\server\share" keeps its text from index 7 ("\server\share") and gains one backslash,
  // giving "\\server\share"; a local "\\?\C:\x" just loses its four-character prefix.
  if (finalPath.starts_with(L"\\\\?\\UNC\\")) return L"\\" + finalPath.substr(7);
  if (finalPath.starts_with(L"\\\\?\\")) return finalPath.substr(4);
  return finalPath;
}

bool ForceDirectories(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  // Trailing separators are trimmed first, so "C:\a\" is tested as "C:\a"; a path of only
  // separators is empty and gives false.
  if (folder.empty() || DirectoryExists(folder)) return !folder.empty();
  const auto slash = folder.find_last_of("\\/");
  // "C:" and "\\server\share" have no parent to create.
  if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':' && folder[slash - 1] != '\\')
    ForceDirectories(folder.substr(0, slash));
  // A folder created by someone else between the test and this call still counts as success.
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string GetLocalAppDataPath() {
  static std::mutex guard;
  static std::string folder;
  const std::lock_guard lock(guard);
  // An empty cache means no lookup yet, or one that failed, so a failure is asked again on the
  // next call; CSIDL_FLAG_CREATE has the shell create the folder when it is missing.
  if (folder.empty()) {
    char buffer[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer);
    folder = buffer;
  }
  return folder;
}

std::string ReadFileBytes(const std::string& path) {
  unique_hfile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) RaiseFileOpenError(AnsiToWide(path));
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  // The buffer is sized from the file's length at open; sharing only reading keeps writers from
  // changing that length during the reads.
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t total = 0;
  while (total < bytes.size()) {
    DWORD read = 0;
    // ReadFile takes a DWORD count, so at most 1 GiB is asked for per call.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - total, 1u << 30));
    // A zero-byte read means end of file; a failure also ends the loop, keeping what was read so
    // far.
    if (!ReadFile(file.get(), bytes.data() + total, chunk, &read, nullptr) || read == 0) break;
    total += read;
  }
  // The result shrinks to the bytes actually read.
  bytes.resize(total);
  return bytes;
}
