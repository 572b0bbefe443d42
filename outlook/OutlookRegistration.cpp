#include "outlook/OutlookRegistration.h"

#include "outlook/OutlookIds.h"
#include "platform/base/registry.h"
#include "platform/base/text.h"

namespace standin {

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";

std::wstring ClassId() {
  // StringFromGUID2 writes the braced form, which is 38 characters plus the terminator, so 40 is
  // enough.
  wchar_t clsid[40];
  StringFromGUID2(CLSID_StandInApplication, clsid, 40);
  return clsid;
}

std::wstring ClassKey() { return std::wstring(kClasses) + L"CLSID\\" + ClassId(); }

void SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  // The empty value name addresses the key's default value.
  WriteRegString(CreateRegKey(HKEY_LOCAL_MACHINE, key, KEY_SET_VALUE).get(), L"", value);
}

}  // namespace

std::wstring OutlookServerPath(OutlookVersion version) {
  // For example, Outlook2003 gives "C:\\Program Files\\Office\\Office11\\OUTLOOK.EXE".
  return std::wstring(L"C:\\Program Files\\Office\\") +
         (version == OutlookVersion::Outlook2003 ? L"Office11" : L"Office16") + L"\\OUTLOOK.EXE";
}

void RegisterOutlookClass(const std::wstring& serverPath) {
  SetDefaultValue(std::wstring(kClasses) + kOutlookProgId + L"\\CLSID", ClassId());
  SetDefaultValue(ClassKey() + L"\\ProgID", kOutlookProgId);
  SetDefaultValue(ClassKey() + L"\\LocalServer32", serverPath);
}

void RegisterOutlookClass(OutlookVersion version) { RegisterOutlookClass(OutlookServerPath(version)); }

void UnregisterOutlookClass() {
  DeleteRegTree(HKEY_LOCAL_MACHINE, std::wstring(kClasses) + kOutlookProgId);
  DeleteRegTree(HKEY_LOCAL_MACHINE, ClassKey());
}

OutlookVersion RegisteredOutlookVersion() noexcept {
  try {
    const unique_hkey key = OpenRegKey(HKEY_LOCAL_MACHINE, ClassKey() + L"\\LocalServer32");
    const auto path = key ? ReadRegString(key.get(), L"") : std::nullopt;
    // Upper-casing both sides makes the match case-blind, so "...\\office11\\..." counts. A
    // missing key or value, or any exception, falls through to 2016.
    if (path && UpperCase(*path).find(L"OFFICE11") != std::wstring::npos) return OutlookVersion::Outlook2003;
  } catch (...) {
    // An unreadable registration names no version.
  }
  return OutlookVersion::Outlook2016;
}

}  // namespace standin
