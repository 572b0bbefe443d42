#include "host/unix_path.h"

#include <windows.h>

#include "platform/base/text.h"

namespace {
// Wine's own export: the Unix name of a Windows path, on the process heap.
using UnixFileNameFn = char*(CDECL*)(const wchar_t* windowsPath);

std::optional<std::string> UnixFileName(const std::wstring& windowsPath) {
  static const auto convert = reinterpret_cast<UnixFileNameFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return std::nullopt;
  char* name = convert(windowsPath.c_str());
  if (!name) return std::nullopt;
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  // Wine names drive C through the prefix's link "dosdevices/c:", which
  // always points at the prefix's "drive_c".
  if (const size_t link = text.find("/dosdevices/c:/"); link != std::string::npos)
    text.replace(link, 15, "/drive_c/");
  return text;
}
}  // namespace

std::optional<std::wstring> UnixPathOf(const std::wstring& windowsPath) {
  const auto path = UnixFileName(windowsPath);
  if (!path) return std::nullopt;
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  const auto here = UnixFileName(current);
  if (here && path->starts_with(*here + "/")) return Utf8ToWide(path->substr(here->size() + 1));
  return Utf8ToWide(*path);
}
