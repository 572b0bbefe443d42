#include "platform/file_replace.h"

#include <windows.h>

#include "platform/exception.h"
#include "platform/text.h"

namespace {
[[noreturn]] void RaiseWriteError(const std::string& path, DWORD error) {
  throw EFileError(L"Cannot write file \"" + AnsiToWide(path) + L"\". " + SystemErrorMessage(error));
}

// The new copy goes when the replacement does not happen.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileA(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};
}  // namespace

void WriteAllBytes(TStream& stream, std::string_view bytes, const std::string& path) {
  SetLastError(ERROR_SUCCESS);
  if (stream.Write(bytes.data(), bytes.size()) == bytes.size()) return;
  const DWORD error = GetLastError();
  RaiseWriteError(path, error == ERROR_SUCCESS ? ERROR_HANDLE_DISK_FULL : error);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::wstring widePath = AnsiToWide(path);
  // Renaming over a read-only file succeeds on some file systems; the file
  // says it must not be written.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    RaiseFileCreateError(widePath);
  }
  const auto slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  char name[MAX_PATH] = {};
  if (!GetTempFileNameA(folder.c_str(), "pvr", 0, name)) RaiseFileCreateError(widePath);
  TemporaryFile copy(name);
  {
    unique_hfile file(
        CreateFileA(copy.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) RaiseFileCreateError(widePath);
    TFileStream stream(std::move(file));
    WriteAllBytes(stream, bytes, path);
    if (!FlushFileBuffers(stream.Handle())) RaiseWriteError(path, GetLastError());
  }
  if (!MoveFileExA(copy.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    RaiseFileCreateError(widePath);
  copy.Keep();
}
