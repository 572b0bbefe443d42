#pragma once
// Gives the test prefix's user another time format for one scope, through
// the system's own call (which keeps this process's cached settings in
// step), then puts back exactly what the registry held before, so that the
// programs after this one see the prefix as it was.
#include <optional>
#include <string>

#include <windows.h>

class TimeFormatGuard {
 public:
  explicit TimeFormatGuard(const wchar_t* format) {
    wchar_t old[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, old, 80);
    oldFormat_ = old;
    savedFormat_ = ReadValue(L"sTimeFormat");
    savedSeparator_ = ReadValue(L"sTime");
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format);
  }
  ~TimeFormatGuard() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, oldFormat_.c_str());
    RestoreValue(L"sTimeFormat", savedFormat_);
    RestoreValue(L"sTime", savedSeparator_);
  }
  TimeFormatGuard(const TimeFormatGuard&) = delete;
  TimeFormatGuard& operator=(const TimeFormatGuard&) = delete;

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

  std::wstring oldFormat_;
  std::optional<std::wstring> savedFormat_;
  std::optional<std::wstring> savedSeparator_;
};
