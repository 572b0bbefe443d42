/*
 * Wraps registry calls so that a missing key or value shows as an empty result or false, and every
 * other failure becomes an ERegistryError whose text joins the action, the key or value name and
 * the system's message. Keys come back as unique_hkey owners filled through put(). Raw values are
 * read in two steps: QueryRegValueInfo gives type and size, then ReadRegBytes fetches exactly that
 * many bytes and raises if the value changed size in between.
 */
#include "platform/base/registry.h"

namespace {
[[noreturn]] void Raise(const std::wstring& what, const std::wstring& name, LONG error) {
  throw ERegistryError(what + L" \"" + name + L"\". " + SystemErrorMessage(static_cast<DWORD>(error)));
}
}  // namespace

unique_hkey OpenRegKey(HKEY root, const std::wstring& path, REGSAM access) {
  unique_hkey key;
  const LONG error = RegOpenKeyExW(root, path.c_str(), 0, access, key.put());
  // Only a missing key is an expected outcome; it returns an empty handle.
  if (error == ERROR_FILE_NOT_FOUND) return {};
  if (error != ERROR_SUCCESS) Raise(L"Cannot open registry key", path, error);
  return key;
}

unique_hkey CreateRegKey(HKEY root, const std::wstring& path, REGSAM access) {
  unique_hkey key;
  const LONG error =
      RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key.put(), nullptr);
  if (error != ERROR_SUCCESS) Raise(L"Cannot create registry key", path, error);
  return key;
}

// Any error other than a missing key raises, as in OpenRegKey, instead of giving false.
bool RegKeyExists(HKEY root, const std::wstring& path) { return static_cast<bool>(OpenRegKey(root, path)); }

bool DeleteRegTree(HKEY root, const std::wstring& path) {
  const LONG error = RegDeleteTreeW(root, path.c_str());
  // Nothing to delete is reported as false, not as an error.
  if (error == ERROR_FILE_NOT_FOUND) return false;
  if (error != ERROR_SUCCESS) Raise(L"Cannot delete registry key", path, error);
  return true;
}

std::optional<std::wstring> ReadRegString(HKEY key, const std::wstring& name) {
  // Most values fit at the first call; a longer one says its size, and a
  // value that grows meanwhile says it again.
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    DWORD type = 0;
    // The size goes in and comes back in bytes, not characters.
    DWORD read = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const LONG error = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &read);
    if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (error == ERROR_MORE_DATA) {
      // The reported size is in bytes: a 1202-byte value gets a buffer of 602 characters, one more
      // than it needs.
      text.assign(read / sizeof(wchar_t) + 1, L'\0');
      continue;
    }
    if (error != ERROR_SUCCESS) Raise(L"Cannot read registry value", name, error);
    // Numbers and binary data are refused, with the system's message for a wrong data type.
    if (type != REG_SZ && type != REG_EXPAND_SZ) Raise(L"Cannot read registry value", name, ERROR_INVALID_DATATYPE);
    // The stored data need not end in a zero, and may hold more than one.
    text.resize(read / sizeof(wchar_t));
    const auto end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
  }
}

void WriteRegString(HKEY key, const std::wstring& name, const std::wstring& value) {
  // The size in bytes counts the terminating zero: "abc" is written as 8 bytes.
  const DWORD size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  const LONG error =
      RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), size);
  if (error != ERROR_SUCCESS) Raise(L"Cannot write registry value", name, error);
}

void WriteRegDword(HKEY key, const std::wstring& name, DWORD value) {
  const LONG error =
      RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  if (error != ERROR_SUCCESS) Raise(L"Cannot write registry value", name, error);
}

std::optional<TRegValueInfo> QueryRegValueInfo(HKEY key, const std::wstring& name) {
  TRegValueInfo info;
  // A null data pointer asks only for the type and the size in bytes; any failure, a missing value
  // included, gives an empty result.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &info.type, nullptr, &info.size) != ERROR_SUCCESS)
    return std::nullopt;
  return info;
}

std::string ReadRegBytes(HKEY key, const std::wstring& name, DWORD size) {
  // One byte more than asked for tells a value that grew since its size was
  // queried from one of exactly that size.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  // For a size of 16 the buffer holds 17 bytes: a value still 16 bytes long reports 16, one grown
  // to 17 fits and reports 17, and one grown further fails with ERROR_MORE_DATA and raises.
  DWORD read = size + 1;
  const LONG error =
      RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &read);
  if (error != ERROR_SUCCESS) Raise(L"Cannot read registry value", name, error);
  // A value that shrank also reports a different size and raises here.
  if (read != size) Raise(L"Cannot read registry value", name, ERROR_INVALID_DATA);
  // The spare byte is dropped again.
  bytes.resize(size);
  return bytes;
}

void WriteRegBinary(HKEY key, const std::wstring& name, std::string_view bytes) {
  // An empty view writes a zero-length value.
  const LONG error = RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
  if (error != ERROR_SUCCESS) Raise(L"Cannot write registry value", name, error);
}
