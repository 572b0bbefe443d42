#include "outlook/OutlookRegistration.h"

#include <windows.h>

#include "outlook/OutlookIds.h"
#include "platform/exception.h"
#include "platform/handle.h"

namespace standin {

namespace {

struct RegistryKeyTraits {
  using type = HKEY;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type key) noexcept { RegCloseKey(key); }
};
using unique_hkey = UniqueHandle<RegistryKeyTraits>;

constexpr wchar_t kClasses[] = L"Software\\Classes\\";

[[noreturn]] void RaiseRegistryError(const std::wstring& key, LONG error) {
  throw Exception(L"Cannot write the registry key HKLM\\" + key + L". " + SystemErrorMessage(error));
}

// Sets the key's default value, creating the key as needed.
void SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  unique_hkey handle;
  LONG error =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, handle.put(), nullptr);
  if (error == ERROR_SUCCESS)
    error = RegSetValueExW(handle.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  if (error != ERROR_SUCCESS) RaiseRegistryError(key, error);
}

void DeleteTree(const std::wstring& key) {
  const LONG error = RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
  if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) RaiseRegistryError(key, error);
}

std::wstring ClassKey() {
  wchar_t clsid[40];
  StringFromGUID2(CLSID_StandInApplication, clsid, 40);
  return std::wstring(kClasses) + L"CLSID\\" + clsid;
}

}  // namespace

std::wstring OutlookServerPath(OutlookVersion version) {
  return std::wstring(L"C:\\Program Files\\Office\\") +
         (version == OutlookVersion::Outlook2003 ? L"Office11" : L"Office16") + L"\\OUTLOOK.EXE";
}

void RegisterOutlookClass(const std::wstring& serverPath) {
  wchar_t clsid[40];
  StringFromGUID2(CLSID_StandInApplication, clsid, 40);
  SetDefaultValue(std::wstring(kClasses) + kOutlookProgId + L"\\CLSID", clsid);
  SetDefaultValue(ClassKey() + L"\\ProgID", kOutlookProgId);
  SetDefaultValue(ClassKey() + L"\\LocalServer32", serverPath);
}

void RegisterOutlookClass(OutlookVersion version) { RegisterOutlookClass(OutlookServerPath(version)); }

void UnregisterOutlookClass() {
  DeleteTree(std::wstring(kClasses) + kOutlookProgId);
  DeleteTree(ClassKey());
}

}  // namespace standin
