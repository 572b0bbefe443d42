#include "outlook/FileBytes.h"

#include "platform/base/handle.h"

namespace standin {

DWORD ReadFileContent(const std::wstring& path, std::string& content) {
  unique_hfile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
  content.assign(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!content.empty() && !ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr))
    return GetLastError();
  content.resize(read);
  return ERROR_SUCCESS;
}

DWORD WriteFileContent(const std::wstring& path, const std::string& content) {
  unique_hfile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  DWORD written = 0;
  if (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
    return GetLastError();
  return written == content.size() ? ERROR_SUCCESS : ERROR_DISK_FULL;
}

}  // namespace standin
