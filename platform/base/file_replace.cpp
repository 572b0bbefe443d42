#include "platform/base/file_replace.h"

#include <windows.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {
[[noreturn]] void RaiseWriteError(const std::string& path, DWORD error) {
  throw EFileError(L"Cannot write file \"" + AnsiToWide(path) + L"\". " + SystemErrorMessage(error));
}

// The new copy goes when the replacement does not happen.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::wstring& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::wstring path_;
};

// Where the bytes must go. A link is what it points to: replacing the link
// itself by a regular file would leave its target behind, never updated
// again.
struct ReplaceTarget {
  std::wstring path;
  // Set when the file has other names (hard links): a new file would take
  // only this name, so it is written where it is.
  bool inPlace = false;
  bool readOnly = false;
};

ReplaceTarget FindTarget(const std::wstring& path) {
  ReplaceTarget target{path};
  const unique_hfile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file) {
    target.path = FinalPathOf(file.get(), path);
    // Asked one by one: GetFileInformationByHandle also asks the volume for
    // its serial number, which costs more than the whole write.
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(file.get(), FileStandardInfo, &standard, sizeof standard))
      target.inPlace = standard.NumberOfLinks > 1;
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
      target.readOnly = basic.FileAttributes & FILE_ATTRIBUTE_READONLY;
  } else {
    // A link whose target is missing: writing through it creates the target.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    target.inPlace = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  }
  return target;
}

void WriteFlushed(unique_hfile file, std::string_view bytes, const std::string& path) {
  TFileStream stream(std::move(file));
  WriteAllBytes(stream, bytes, path);
  if (!SetEndOfFile(stream.Handle()) || !FlushFileBuffers(stream.Handle())) RaiseWriteError(path, GetLastError());
}

// False when the file is in use and may not be renamed over (a viewer, an
// indexer or a sync client holding it open, whatever sharing it allows).
bool ReplaceByRename(const std::wstring& target, std::string_view bytes, const std::string& path) {
  const std::wstring folder = target.substr(0, target.find_last_of(L"\\/") + 1);
  wchar_t name[MAX_PATH] = {};
  // A full disk or a folder that takes no new file: writing in place could
  // leave half a file, so the old one stays.
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"pvr", 0, name)) RaiseFileCreateError(AnsiToWide(path));
  TemporaryFile copy(name);
  unique_hfile file(
      CreateFileW(copy.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) RaiseFileCreateError(AnsiToWide(path));
  WriteFlushed(std::move(file), bytes, path);
  if (MoveFileExW(copy.Path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    copy.Keep();
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return false;
  RaiseFileCreateError(AnsiToWide(path));
}

// Others may read the file while it is written, never write it.
void WriteInPlace(const std::wstring& target, std::string_view bytes, const std::string& path) {
  unique_hfile file(
      CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) RaiseFileCreateError(AnsiToWide(path));
  WriteFlushed(std::move(file), bytes, path);
}
}  // namespace

void WriteAllBytes(TStream& stream, std::string_view bytes, const std::string& path) {
  SetLastError(ERROR_SUCCESS);
  if (stream.Write(bytes.data(), bytes.size()) == bytes.size()) return;
  const DWORD error = GetLastError();
  RaiseWriteError(path, error == ERROR_SUCCESS ? ERROR_HANDLE_DISK_FULL : error);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const ReplaceTarget target = FindTarget(AnsiToWide(path));
  // Renaming over a read-only file succeeds on some file systems; the file
  // says it must not be written.
  if (target.readOnly) {
    SetLastError(ERROR_ACCESS_DENIED);
    RaiseFileCreateError(AnsiToWide(path));
  }
  if (!target.inPlace && ReplaceByRename(target.path, bytes, path)) return;
  WriteInPlace(target.path, bytes, path);
}
