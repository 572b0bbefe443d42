#pragma once
// Registry keys and the few value operations the add-in needs. A missing key
// or value is an expected outcome and shows in the result; every other
// failure raises ERegistryError.
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "platform/base/exception.h"
#include "platform/base/handle.h"

class ERegistryError : public Exception {
 public:
  using Exception::Exception;
};

struct RegKeyTraits {
  using type = HKEY;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type key) noexcept { RegCloseKey(key); }
};
using unique_hkey = UniqueHandle<RegKeyTraits>;

// Opens an existing key; empty when there is none.
unique_hkey OpenRegKey(HKEY root, const std::wstring& path, REGSAM access = KEY_READ);
// Opens a key, creating it and its missing parents.
unique_hkey CreateRegKey(HKEY root, const std::wstring& path, REGSAM access = KEY_READ | KEY_WRITE);
bool RegKeyExists(HKEY root, const std::wstring& path);
// Deletes a key and everything below it; false when there was none.
bool DeleteRegTree(HKEY root, const std::wstring& path);

// A text value (REG_SZ, or REG_EXPAND_SZ left unexpanded); an empty name is
// the key's default value. Empty when the value does not exist.
std::optional<std::wstring> ReadRegString(HKEY key, const std::wstring& name);
void WriteRegString(HKEY key, const std::wstring& name, const std::wstring& value);
void WriteRegDword(HKEY key, const std::wstring& name, DWORD value);

// A value's registry type and size in bytes, without its data.
struct TRegValueInfo {
  DWORD type = REG_NONE;
  DWORD size = 0;
};
// Empty when the query fails for any reason, a missing value included: the
// callers treat an unreadable value as an absent one.
std::optional<TRegValueInfo> QueryRegValueInfo(HKEY key, const std::wstring& name);
// Exactly `size` bytes of a value of any type. Raises when the value cannot
// be read or no longer has that size.
std::string ReadRegBytes(HKEY key, const std::wstring& name, DWORD size);
// Writes the bytes as a REG_BINARY value (empty bytes give an empty value).
void WriteRegBinary(HKEY key, const std::wstring& name, std::string_view bytes);
