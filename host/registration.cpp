#include "host/registration.h"

#include "host/transcript.h"
#include "platform/base/registry.h"

namespace {

constexpr wchar_t kProgId[] = L"Pinvarro.OLPinvarro";

void ShowValue(const std::wstring& path, const std::wstring& name) {
  const unique_hkey key = OpenRegKey(HKEY_LOCAL_MACHINE, path);
  const auto value = key ? ReadRegString(key.get(), name) : std::nullopt;
  Say(path + (name.empty() ? L"" : L" [" + name + L"]") + L" = " + value.value_or(L"(none)"), 2);
}

void ShowDword(const std::wstring& path, const wchar_t* name) {
  DWORD value = 0, size = sizeof(value);
  const bool found =
      RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
  Say(path + L" [" + name + L"] = " + (found ? std::to_wstring(value) : L"(none)"), 2);
}

bool RunRegsvr32(const std::wstring& dll) {
  std::wstring line = L"regsvr32.exe /s \"" + dll + L"\"";
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

}  // namespace

std::optional<CLSID> RegisterAddIn(const std::wstring& dll) {
  if (!RunRegsvr32(dll)) {
    Fail(L"regsvr32 could not register " + dll);
    return std::nullopt;
  }
  CLSID clsid{};
  if (!Check(SUCCEEDED(CLSIDFromProgID(kProgId, &clsid)), L"the registration holds no class for the ProgID"))
    return std::nullopt;
  Say(L"regsvr32 registered " + dll + L":");
  ShowValue(std::wstring(L"Software\\Classes\\") + kProgId + L"\\CLSID", L"");
  wchar_t clsidText[40];
  StringFromGUID2(clsid, clsidText, 40);
  const std::wstring classKey = std::wstring(L"Software\\Classes\\CLSID\\") + clsidText;
  ShowValue(classKey + L"\\InprocServer32", L"");
  ShowValue(classKey + L"\\InprocServer32", L"ThreadingModel");
  ShowValue(classKey + L"\\TypeLib", L"");
  const std::wstring addInKey = std::wstring(L"Software\\Microsoft\\Office\\Outlook\\AddIns\\") + kProgId;
  ShowValue(addInKey, L"FriendlyName");
  ShowDword(addInKey, L"LoadBehavior");
  return clsid;
}
