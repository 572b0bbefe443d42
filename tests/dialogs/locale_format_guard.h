#pragma once
// Gives the test prefix's user another time or short-date format for one
// scope, through the system's own call (which keeps this process's cached
// settings in step), then puts back exactly what the registry held before,
// so that the programs after this one see the prefix as it was.
#include <optional>
#include <string>

#include <windows.h>

class LocaleFormatGuard {
 public:
  // type: LOCALE_STIMEFORMAT or LOCALE_SSHORTDATE.
  LocaleFormatGuard(LCTYPE type, const wchar_t* format)
      : type_(type),
        formatValue_(type == LOCALE_SSHORTDATE ? L"sShortDate" : L"sTimeFormat"),
        separatorValue_(type == LOCALE_SSHORTDATE ? L"sDate" : L"sTime") {
    wchar_t old[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type_, old, 80);
    oldFormat_ = old;
    savedFormat_ = ReadValue(formatValue_);
    savedSeparator_ = ReadValue(separatorValue_);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, type_, format);
  }
  ~LocaleFormatGuard() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, type_, oldFormat_.c_str());
    RestoreValue(formatValue_, savedFormat_);
    RestoreValue(separatorValue_, savedSeparator_);
  }
  LocaleFormatGuard(const LocaleFormatGuard&) = delete;
  LocaleFormatGuard& operator=(const LocaleFormatGuard&) = delete;

 private:
  static constexpr wchar_t kKey[] = L"Control Panel\\International";

  static std::optional<std::wstring> ReadValue(const wchar_t* name) {
    wchar_t value[80] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
      return std::nullopt;
    return std::wstring(value);
  }
  static void RestoreValue(const wchar_t* name, const std::optional<std::wstring>& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (value)
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                     static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    else
      RegDeleteValueW(key, name);
    RegCloseKey(key);
  }

  LCTYPE type_;
  const wchar_t* formatValue_;
  const wchar_t* separatorValue_;
  std::wstring oldFormat_;
  std::optional<std::wstring> savedFormat_;
  std::optional<std::wstring> savedSeparator_;
};
